/*
 * Converts picture, block and pattern files to PNG and back, singly or as a batch. runConversion
 * picks an output path for each input, calls the converter for the job's direction and prints what
 * came of it. Both converters take the kind of file from the name on the non-PNG side, pass the
 * data through a grid in memory and write as their last step, so a failure to read or decode
 * leaves the output path untouched. Errors travel as text in ConvertOutcome, and `done` alone
 * marks success.
 */
#include "hosts/common/png_convert.h"

#include "platform/host/host_files.h"

#include <set>

namespace miravelt {

namespace {

// 256 MiB, the limit passed when a PNG is read.
constexpr std::size_t LargestPngBytes = 256u << 20;

std::string noKind(const std::filesystem::path& name) {
    return "cannot tell from the name " + name.string() +
           " what kind of file it is: a picture .PIC, a block .BLK or a pattern .PAT";
}

} // namespace

ConvertOutcome convertToPng(const std::filesystem::path& file, const std::filesystem::path& png,
                            const ExportOptions& options) {
    ConvertOutcome outcome;
    const auto kind = fileKindOfName(file);
    if (!kind) {
        outcome.error = noKind(file);
        return outcome;
    }
    // A valid file says all it has to say within the largest of its kind.
    const auto bytes = readHostFile(file, largestFileBytes(*kind), outcome.error);
    if (!bytes) return outcome;
    // A picture's rows are packed straight from its planes.
    auto grid = *kind == FileKind::Picture ? packedPictureOf(*bytes, outcome.error) : [&] {
        const auto colors = gridOfFile(*kind, *bytes, outcome.error);
        return colors ? std::optional(packedGridOf(*colors)) : std::nullopt;
    }();
    if (!grid) {
        // The reader's text is completed into a sentence here, so it has to read on after "is".
        outcome.error = file.string() + " is " + outcome.error;
        return outcome;
    }
    const auto image = exportPng(*kind, std::move(*grid), options, outcome.error);
    // Without an image the write is skipped and the export's own error stands.
    outcome.done = image && writeHostFile(png, *image, outcome.error, Durability::LeftToTheSystem);
    return outcome;
}

ConvertOutcome convertFromPng(const std::filesystem::path& png, const std::filesystem::path& file,
                              const ImportOptions& options) {
    ConvertOutcome outcome;
    const auto kind = fileKindOfName(file);
    if (!kind) {
        outcome.error = noKind(file);
        return outcome;
    }
    const auto bytes = readHostFile(png, LargestPngBytes, outcome.error);
    if (!bytes) return outcome;
    ImportResult imported = importPng(*bytes, *kind, options);
    if (!imported.grid) {
        outcome.error = "cannot read " + png.string() + ": " + imported.error;
        return outcome;
    }
    const auto written = fileOfGrid(*kind, *imported.grid);
    if (!written) {
        outcome.error = png.string() + " does not make a " + std::string(fileKindName(*kind));
        return outcome;
    }
    // Handed over before the write, so the warnings are reported even if writing fails.
    outcome.warnings = std::move(imported.warnings);
    outcome.done = writeHostFile(file, *written, outcome.error);
    return outcome;
}

std::filesystem::path batchOutputName(ConvertDirection direction, const std::filesystem::path& input) {
    const std::filesystem::path name = input.filename();
    // The old extension is kept under the new one: GARDEN.PIC becomes GARDEN.PIC.png, from which
    // the way back recovers both name and kind.
    if (direction == ConvertDirection::ToPng) return name.string() + ".png";
    std::filesystem::path stem = name.stem();
    // A stem that already names a kind is used as it is; otherwise the result is taken to be a
    // picture, so photo.png becomes photo.PIC.
    if (fileKindOfName(stem)) return stem;
    return stem.string() + ".PIC";
}

int runConversion(const ConvertJob& job, std::FILE* out, std::FILE* err) {
    const bool batch = !job.outFolder.empty();
    if (batch) {
        std::error_code ec;
        if (!std::filesystem::is_directory(job.outFolder, ec)) {
            std::fprintf(err, "miravelt: --out %s: no such folder\n", job.outFolder.c_str());
            return 2;
        }
    }
    int status = 0;
    // Output paths claimed so far in a batch. a/X.PIC and b/X.PIC both lead to X.PIC.png in the
    // output folder, and the second is refused instead of overwriting the first. A path stays
    // claimed even if its conversion failed.
    std::set<std::filesystem::path> written;
    for (const std::filesystem::path& input : job.inputs) {
        // Outside a batch every input gets the same output path, and the check for repeats does
        // not apply.
        const std::filesystem::path output =
            batch ? job.outFolder / batchOutputName(job.direction, input) : job.output;
        ConvertOutcome outcome;
        // A path ending in a slash has an empty filename, which would leave a batch output without
        // a proper name.
        if (input.filename().empty()) {
            outcome.error = input.string() + " names a folder, not a file";
        } else if (batch && !written.insert(output.lexically_normal()).second) {
            outcome.error = output.string() + " is the output of an earlier input already";
        } else {
            outcome = job.direction == ConvertDirection::ToPng
                          ? convertToPng(input, output, job.exportOptions)
                          : convertFromPng(input, output, job.importOptions);
        }
        for (const std::string& warning : outcome.warnings)
            std::fprintf(err, "miravelt: %s: %s\n", input.c_str(), warning.c_str());
        if (!outcome.done) {
            std::fprintf(err, "miravelt: %s\n", outcome.error.c_str());
            // One failure sets the exit status to 2 for the whole run, but the remaining inputs
            // are still converted.
            status = 2;
        } else if (batch) {
            std::fprintf(out, "%s -> %s\n", input.c_str(), output.c_str());
        }
    }
    return status;
}

} // namespace miravelt
