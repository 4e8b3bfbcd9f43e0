#pragma once

// Failures of the file-mapping calls that a test armed (win32_test::failMappings).

namespace win32 {

// Whether the calling thread's current CreateFileMappingA or MapViewOfFile is to fail.
bool mappingCallFails();

} // namespace win32
