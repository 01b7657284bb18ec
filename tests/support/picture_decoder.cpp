/*
 * Decodes picture files with Pillow in a separate Python process, so the program's own picture
 * code is not used to check itself. One process handles all paths and writes each result beside
 * its picture as "<path>.decoded"; decode_pictures then reads those files back in the same order
 * and deletes them.
 */
#include "support/picture_decoder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The system interpreter, not whatever python3 comes first on PATH: the
// Debian package puts Pillow there.
const char* const kPython = "/usr/bin/python3";

// Each result is a text line with format, width, height and palette size, then three bytes per
// palette entry, then one byte per pixel. The parsing in decode_pictures depends on this layout.
const char* const kDecoder = R"(
import sys
from PIL import Image
for path in sys.argv[1:]:
    im = Image.open(path)
    im.load()
    if im.mode != 'P':
        sys.exit(path + ': mode ' + im.mode + ', not a palette picture')
    pal = im.getpalette() or []
    with open(path + '.decoded', 'wb') as f:
        f.write(('%s %d %d %d\n' % (im.format, im.width, im.height, len(pal) // 3)).encode())
        f.write(bytes(pal))
        f.write(im.tobytes())
)";

// A single quote cannot be escaped inside single quotes, so it closes, escapes and reopens them:
// it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

::testing::AssertionResult decode_pictures(const std::vector<std::string>& paths,
                                           std::vector<DecodedPicture>& pictures) {
    pictures.clear();
    std::string command = std::string(kPython) + " -c " + quoted(kDecoder);
    for (const std::string& path : paths) command += " " + quoted(path);
    // Python reports errors on stderr; joining it to the pipe brings them into the failure
    // message.
    command += " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return ::testing::AssertionFailure() << "cannot start " << kPython;
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    if (status != 0) {
        return ::testing::AssertionFailure()
               << "the decoder failed (it needs Debian's python3-pil, which scripts/deps.sh "
                  "installs): "
               << output;
    }
    for (const std::string& path : paths) {
        std::ifstream in(path + ".decoded", std::ios::binary);
        DecodedPicture p;
        int entries = 0;
        std::string line;
        // getline stops just past the newline, leaving the stream at the first palette byte.
        if (!std::getline(in, line)) return ::testing::AssertionFailure() << "no result for " << path;
        std::istringstream head(line);
        head >> p.format >> p.width >> p.height >> entries;
        p.palette.resize(static_cast<std::size_t>(entries));
        in.read(reinterpret_cast<char*>(p.palette.data()), entries * 3);
        p.indices.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (p.indices.size() != static_cast<std::size_t>(p.width) * p.height)
            return ::testing::AssertionFailure() << path << ": " << p.indices.size() << " pixels";
        // Reached only when the pixel count matches, so a result of the wrong size stays on disk.
        std::remove((path + ".decoded").c_str());
        pictures.push_back(std::move(p));
    }
    return ::testing::AssertionSuccess();
}
