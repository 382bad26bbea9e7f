#include "encoder/MadeFile.h"

#include <filesystem>

namespace asapi {

bool nothingAt(const std::string &path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    return status.type() == std::filesystem::file_type::not_found;
}

void removeMadeFile(const std::string &path, bool made) {
    if (!made)
        return;
    std::error_code ignored;
    // Not followed: a link that took the place of the file is not the file.
    if (std::filesystem::symlink_status(path, ignored).type() ==
        std::filesystem::file_type::regular)
        std::filesystem::remove(path, ignored);
}

}  // namespace asapi
