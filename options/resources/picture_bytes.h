#pragma once

// The files made by make_pictures.py, compiled into the program by the build.

#include <cstdint>
#include <span>

std::span<const std::uint8_t> bannerBmp();
std::span<const std::uint8_t> optionsIco();
