#pragma once

// What an object has written to the log about its failures in the current device life. A failure
// that repeats at every draw or frame (a declaration the device refuses, a pass that does not
// begin, a Present that fails) would otherwise write its line every time: the log would grow
// without bound and bury the first line that says why. Through its note an object writes each of
// its failures once per device life; the device's creation and each reset start a new life
// (`newDeviceLife`), in which each failure is written once more.
//
// Failures are told apart by the line of code that reports them, not by their text, so that a
// failure whose line carries a changing number (a pass index, a size) stays one failure.
//
//     failures.write("ERROR", "Failed to create a vertex declaration of layout ", layout);

#include "core/log_stream.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

class FailureNote {
public:
    // The level of a failure's line and the place in the code that reports it, taken where the
    // level is given. (std::source_location would say the same, but the clang of the fuzz build
    // does not offer it with this standard library; both compilers have these built-ins.)
    struct Site {
        Site(const char* lineLevel, const char* reporterFile = __builtin_FILE(),
             unsigned reporterLine = __builtin_LINE())
            : level(lineLevel), file(reporterFile), line(reporterLine)
        {
        }

        const char* level;
        const char* file;
        unsigned line;
    };

    // Writes the line of the parts at the site's level, unless this object has written the
    // failure of that site in the current device life.
    template <typename... Parts>
    void write(const Site& site, const Parts&... parts)
    {
        if (isNew(site))
            QEL::logLine(site.level, parts...);
    }

    // Forgets every failure written: the object is made anew in the same record.
    void forget() { count_ = 0; }

    // The device was created or reset: every object may write each of its failures once more.
    static void newDeviceLife() { ++currentLife(); }

private:
    // An object reports a few kinds of failure; past that many, the oldest is forgotten.
    static constexpr std::uint32_t remembered = 4;

    struct Written {
        const char* file;
        unsigned line;
    };

    static std::uint32_t& currentLife()
    {
        static std::uint32_t life = 0;
        return life;
    }

    // Notes the site's failure; false when it was noted in this life already.
    bool isNew(const Site& site)
    {
        if (life_ != currentLife()) {
            life_ = currentLife();
            count_ = 0;
        }
        const std::span<const Written> known = std::span(written_).first(std::min(count_, remembered));
        const bool seen = std::ranges::any_of(known, [&](const Written& w) {
            return w.line == site.line && (w.file == site.file || std::strcmp(w.file, site.file) == 0);
        });
        if (seen)
            return false;
        written_[count_ % remembered] = {site.file, site.line};
        ++count_;
        return true;
    }

    std::uint32_t life_ = 0;
    std::uint32_t count_ = 0; // failures noted in this life
    std::array<Written, remembered> written_{};
};
