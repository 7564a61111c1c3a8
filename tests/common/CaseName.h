// Names for the cases of parameterised suites, built from what a case holds, so that each
// test keeps one readable name from build to build (ctest -R and --rerun-failed name them).
#pragma once

#include <cctype>
#include <initializer_list>
#include <string>
#include <string_view>

namespace test_names {

// One part of a name: letters and digits as they are, a blank as "_", any other byte by a
// short word, the empty text as "Empty".
inline std::string Part(std::string_view text) {
    if (text.empty())
        return "Empty";
    std::string part;
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            part += static_cast<char>(c);
            continue;
        }
        switch (c) {
        case ' ':
            part += "_";
            break;
        case '\n':
            part += "LF";
            break;
        case '\r':
            part += "CR";
            break;
        case '\t':
            part += "Tab";
            break;
        case 0x1b:
            part += "Esc";
            break;
        case 0x1f:
            part += "Down";
            break;
        case '.':
            part += "Dot";
            break;
        case '-':
            part += "Dash";
            break;
        case '&':
            part += "Amp";
            break;
        case ';':
            part += "Semi";
            break;
        case '<':
            part += "Lt";
            break;
        case '>':
            part += "Gt";
            break;
        case '+':
            part += "Plus";
            break;
        default:
            part += "x" + std::to_string(c);
            break;
        }
    }
    return part;
}

inline std::string Part(long long number) {
    return number < 0 ? "Minus" + std::to_string(-number) : std::to_string(number);
}

// The parts joined by "_".
inline std::string Join(std::initializer_list<std::string> parts) {
    std::string name;
    for (const std::string& part : parts)
        name += (name.empty() ? "" : "_") + part;
    return name;
}

} // namespace test_names
