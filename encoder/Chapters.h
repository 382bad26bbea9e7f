// A chapter at each joint: which outputs carry them, what each is called, and how an intermediate
// keeps the name of the source it was made from. Decisions only; the output file writes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace asapi {

// How the output's container takes chapters.
enum class ChapterSupport {
    None,      // AVI, MPEG program streams, FLV
    AtTheEnd,  // MP4, MOV, Matroska, WebM: written with the trailer, at the joints as they came
    InHeader,  // ASF: written with the header and again, at its place, when the file is complete
};

ChapterSupport chapterSupport(const std::string &container);

// The name that stands for an input: its file name without folder and extension, made valid
// UTF-8.
std::string nameOfPath(const std::string &path);

// How an intermediate names its source (the container's title), and the name read back from
// such a title; none for any other title.
std::string sourceLabel(const std::string &name);
std::optional<std::string> nameFromSourceLabel(const char *title);

// The text with every byte that does not belong to a well-formed UTF-8 sequence replaced by
// U+FFFD, so that no chapter title can make a reader stumble.
std::string validUtf8(const std::string &text);

struct Chapter {
    std::string title;
    int64_t startFrame = 0;
    int64_t endFrame = 0;
};

// One chapter per input, from its first frame on the output timeline up to the next input's
// (the last one up to `endFrame`).
std::vector<Chapter> chaptersAt(const std::vector<std::string> &titles,
                                const std::vector<int64_t> &startFrames,
                                int64_t endFrame);

}  // namespace asapi
