#include "hosts/common/picture_display.h"
#include "platform/host/display_file.h"

#include <gtest/gtest.h>

#include <set>

namespace miravelt {
namespace {

TEST(PictureDisplay, NamedAfterThePicturesFullPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ann/pictures/GARDEN.PIC", "home%2Fann%2Fpictures%2FGARDEN.PIC.mem"},
        {"/home/ann/my pictures/garden-2.pic", "home%2Fann%2Fmy%20pictures%2Fgarden-2.pic.mem"},
        {"/tmp/100%/A_B.PIC", "tmp%2F100%25%2FA_B.PIC.mem"},
        {"/tmp/\xC3\xA9t\xC3\xA9.PIC", "tmp%2F%C3%A9t%C3%A9.PIC.mem"},
    };
    for (const auto& [picture, name] : cases)
        EXPECT_EQ(pictureDisplayPath("/state/miravelt", picture),
                  std::filesystem::path("/state/miravelt/pictures") / name);
}

TEST(PictureDisplay, NoTwoPicturesShareADisplay) {
    // A '/' and a file name holding "%2F" stay apart; so do long paths with the same end.
    const std::string deep(300, 'd');
    const std::string pictures[] = {"/a/b.PIC", "/a%2Fb.PIC", "/a/b.PIC.mem", "/x/" + deep + "/GARDEN.PIC",
                                    "/y/" + deep + "/GARDEN.PIC"};
    std::set<std::filesystem::path> names;
    for (const std::string& p : pictures) names.insert(pictureDisplayPath("/s", p));
    EXPECT_EQ(names.size(), 5u);
    for (const auto& name : names) {
        // Room for the marks file's and the temporary name's additions too.
        EXPECT_LE(name.filename().string().size() + DisplayFile::NameExtraBytes, 255u) << name;
        EXPECT_TRUE(name.filename().string().ends_with(".mem")) << name;
    }
    const std::string longName = pictureDisplayPath("/s", "/x/" + deep + "/GARDEN.PIC").filename().string();
    EXPECT_TRUE(longName.ends_with("%2FGARDEN.PIC.mem")) << longName;
}

TEST(PictureDisplay, EveryPathLengthGivesANameWithRoomBesideIt) {
    // Around the length where the plain escaped name stops fitting, and paths far longer.
    for (const std::size_t length : {200u, 230u, 234u, 235u, 236u, 240u, 250u, 255u, 256u, 1000u, 4000u}) {
        const std::string picture = "/" + std::string(length - 1, 'p');
        const std::string name = pictureDisplayPath("/s", picture).filename().string();
        EXPECT_LE(name.size() + DisplayFile::NameExtraBytes, 255u) << length;
        if (length >= 250) {
            EXPECT_GE(name.size() + DisplayFile::NameExtraBytes, 250u) << length << ": as much as fits";
        }
        // A '%' that lands on the cut never leaves half an escape behind.
        const std::string escaped =
            pictureDisplayPath("/s", "/" + std::string(length, '%')).filename().string();
        EXPECT_LE(escaped.size() + DisplayFile::NameExtraBytes, 255u) << length;
        EXPECT_TRUE(escaped.ends_with("%25.mem")) << escaped;
        EXPECT_EQ(escaped[17], '%') << escaped; // whole escapes after the hash and its '-'
    }
}

} // namespace
} // namespace miravelt
