/*
 * Holds the fixed texts of the File command and the tables that tie them to keys, columns and
 * kinds of file. Each menu is a title, a line of item names and an item table, and the handlers of
 * a submenu follow the same item order. Much of the layout is tested at compile time, so a text
 * that changes length stops the build until the columns that depend on it are looked at again.
 * textOf is the way from a FileKind to its extension, search pattern and page title.
 */
#pragma once
// The File command's menu lines, prompts, labels and messages, and what it
// knows of each kind of file.

#include "core/menu_line.h"
#include "core/state/files_state.h"

#include <array>
#include <string_view>

namespace miravelt::file_menus {

// Each item gives the column of its first letter, counted from the start of the title, and its
// key. "File:" is 5 characters and two spaces follow, so Picture is at 7; its 7 letters and two
// more spaces put Block at 16.
inline constexpr MenuItem FileItems[] = {{7, 'P'}, {16, 'B'}, {23, 'F'}, {37, 'D'}};
inline constexpr MenuLine FileMenu{"File:", "  Picture  Block  Fill-pattern  Drive", FileItems};
static_assert(menuLineIsConsistent(FileMenu));

// The first four items stand in the same order as in the block and pattern menus, so the item
// numbers below fit all three.
inline constexpr MenuItem PictureItems[] = {{10, 'L'}, {16, 'S'}, {22, 'D'}, {33, 'R'}, {41, 'M'}};
inline constexpr MenuLine PictureMenu{"Picture:", "  Load  Save  Directory  Remove  Mode", PictureItems};
static_assert(menuLineIsConsistent(PictureMenu));

// The longer title moves every column: "Block file:" is 11 characters, so Load is at 13.
inline constexpr MenuItem BlockItems[] = {{13, 'L'}, {19, 'S'}, {25, 'D'}, {36, 'R'}};
inline constexpr MenuLine BlockMenu{"Block file:", "  Load  Save  Directory  Remove", BlockItems};
static_assert(menuLineIsConsistent(BlockMenu));

inline constexpr MenuItem PatternItems[] = {{15, 'L'}, {21, 'S'}, {27, 'D'}, {38, 'R'}};
inline constexpr MenuLine PatternMenu{"Fill-pattern:", "  Load  Save  Directory  Remove", PatternItems};
static_assert(menuLineIsConsistent(PatternMenu));

// Item k sets LoadMode k - 1.
inline constexpr MenuItem LoadModeItems[] = {{12, 'R'}, {21, 'O'}, {30, 'I'}};
inline constexpr MenuLine LoadModeMenu{"Load mode:", "  Replace  Overlay  Invert", LoadModeItems};
static_assert(menuLineIsConsistent(LoadModeMenu));

// Item 1 of both questions is yes.
inline constexpr MenuItem OverwriteItems[] = {{17, 'Y'}, {22, 'N'}};
inline constexpr MenuLine OverwriteMenu{"Overwrite file:", "  Yes  No", OverwriteItems};
static_assert(menuLineIsConsistent(OverwriteMenu));
// The title is three characters shorter than that of the overwrite question, so both columns are
// three less.
inline constexpr MenuItem RemoveItems[] = {{14, 'Y'}, {19, 'N'}};
inline constexpr MenuLine RemoveMenu{"Remove file:", "  Yes  No", RemoveItems};
static_assert(menuLineIsConsistent(RemoveMenu));

// Items of the submenus.
inline constexpr uint16_t LoadItem = 1;
inline constexpr uint16_t SaveItem = 2;
inline constexpr uint16_t DirectoryItem = 3;
inline constexpr uint16_t RemoveItem = 4;
// Only PictureMenu has a fifth item.
inline constexpr uint16_t ModeItem = 5;

inline constexpr std::string_view NameLabel = "File name: ";
inline constexpr std::string_view DirectoryLabel = "Directory: ";
// The name and path entries both start in column 11 of the menu row, directly after these labels;
// another length would leave a gap or overwrite the label.
static_assert(NameLabel.size() == 11 && DirectoryLabel.size() == 11);
inline constexpr std::string_view PlaceBlockPrompt = "Block file: place the block";
inline constexpr std::string_view ChooseBlockPrompt = "Block file: choose the block";

inline constexpr std::string_view FileErrorMessage = "File error.  Press any key...";
inline constexpr std::string_view PathNotFoundMessage = "Path not found.  Press any key...";
inline constexpr std::string_view MixNotSavedMessage = "Current fill is a mix.  Press any key...";
static_assert(FileErrorMessage.size() == 29 && PathNotFoundMessage.size() == 33 &&
              MixNotSavedMessage.size() == 40);

// The characters a file name may hold (letters are entered as capitals).
inline constexpr std::string_view FileNameChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&'()-@^_`{}~";
// 26 letters, 10 digits and 16 signs. The dot is not among them, so the only dot in an entered
// name is that of the extension; the colon and backslash are missing too, so a name cannot hold a
// drive or directory.
static_assert(FileNameChars.size() == 52);

// The directory page.
inline constexpr std::string_view CountLabel = "    files,            KB free ";
static_assert(CountLabel.size() == 30);
// The count has columns 0 to 2 of the label, enough for three digits, with a space before
// "files,".
inline constexpr int CountLastDigit = 2; // columns of the label
// Ten digits fill columns 11 to 20, leaving one space after "files," and one before "KB".
inline constexpr int FreeSpaceLastDigit = 20;
inline constexpr std::string_view ClosingText = "Press any key...";

struct FileKindText {
    std::string_view extension;     // a dot and three characters, appended to every name
    std::string_view searchPattern; // "*" and the extension
    // Padded with spaces to 21 characters where the wording is shorter.
    std::string_view directoryTitle;
};

// clang-format off
inline constexpr std::array<FileKindText, 3> FileKinds = {{
    {".PIC", "*.PIC", "Directory of pictures"},
    {".BLK", "*.BLK", "Directory of blocks  "},
    {".PAT", "*.PAT", "Directory of patterns"},
}};
// clang-format on

constexpr bool kindTextsFit() {
    // Dropping the "*" from the search pattern must leave the extension, so the files listed are
    // those whose names get that extension added.
    for (const FileKindText& k : FileKinds)
        if (k.extension.size() != 4 || k.searchPattern.substr(1) != k.extension ||
            k.directoryTitle.size() != 21)
            return false;
    return true;
}
static_assert(kindTextsFit());

// The kind's value is the index, without a range test, so FileKinds must stay in the order of
// FileKind; kindTextsFit does not notice swapped entries.
constexpr const FileKindText& textOf(FileKind kind) { return FileKinds[static_cast<std::size_t>(kind)]; }

} // namespace miravelt::file_menus
