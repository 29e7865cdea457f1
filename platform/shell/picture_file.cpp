/*
 * Loads a whole picture file into memory and leaves the decoding to DecodeBitmapFile. The checks
 * look at the host path from MapPath, while the opening goes through the file layer with the path
 * as given.
 */
#include "platform/shell/picture_file.h"

#include <sys/stat.h>

#include <vector>

#include "platform/storage/file.h"

namespace plat {

bool ReadPictureFile(const std::string& path, Picture* picture, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = path + ": " + why;
        return false;
    };
    std::string host;
    if (!MapPath(path, &host)) return fail("not a path of this machine");
    // Only a regular file: opening a pipe or a device could wait forever.
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0) return fail("no such file");
    if (!S_ISREG(info.st_mode)) return fail("not a regular file");
    // Checked before the buffer below is allocated from this size.
    if (static_cast<std::uint64_t>(info.st_size) > kMaxPictureFileSize) {
        return fail("too large for a picture (" + std::to_string(info.st_size) + " bytes)");
    }
    File file;
    if (!OpenFileForRead(path, &file)) return fail("cannot be opened");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t got = ReadFile(&file, bytes.data(), bytes.size());
    const bool failed = file.failed;
    CloseFile(&file);
    if (failed) return fail("cannot be read");
    // A file that shrank after the stat gives fewer bytes; the zeros left in the buffer must not
    // be decoded as picture data.
    bytes.resize(got);
    std::string why;
    if (!DecodeBitmapFile(bytes.data(), bytes.size(), picture, &why)) return fail(why);
    return true;
}

}  // namespace plat
