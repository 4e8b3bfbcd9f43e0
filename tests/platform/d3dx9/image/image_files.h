#pragma once

// Small image files made in memory: honest ones of every format and of the layouts the readers
// take, and damaged ones made from them, cut short, with a header that states more than the file
// holds, or with JPG tables and scans that do not fit their frame.

#include <string>
#include <vector>

namespace image_testing {

// A file whose name tells what it holds; its extension is its format's.
struct NamedFile {
    std::string name;
    std::string bytes;
};

// Images of 4 x 4 texels that load.
std::vector<NamedFile> honestImages();

// Images whose data does not cover what their header states, and JPGs whose tables, frame or
// scans do not make the image their frame states: none may load.
std::vector<NamedFile> damagedImages();

} // namespace image_testing
