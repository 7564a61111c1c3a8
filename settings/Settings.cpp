#include "settings/Settings.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "File.h"
#include "StorageDefs.h"
#include "library/ReadWholeFile.h"
#include "settings/ReplacementFile.h"

namespace {

struct SettingsEntry {
    const char* key;
    const char* terminator;
    const char* defaultValue;
};

// Indexed by SettingsKey.
constexpr SettingsEntry kEntries[SettingsKey::COUNT] = {
    {"Left: ", "\n", "235.00"},      {"Right: ", "\n", "614.00"},
    {"Top: ", "\n", "327.00"},       {"Bottom: ", "\n", "444.00"},
    {"SaveWindow: ", "\n", "true"},  {"Database: ", "\n", "0"},
    {"Colour: ", "\n", "true"},      {"UseProxy: ", "\n", "false"},
    {"ProxyAddr: ", "\n", "0"},      {"ProxyPort: ", "\n", "0"},
    {"ClearInput: ", "\n", "true"},  {"CheckUpdate: ", "\n", "true"},
    {"PredictText: ", "\n", "true"}, {"XMLVersion: ", "\n", "0001"},
};

// The line that follows the fourteen; read and written without diagnostic lines, which
// stay those of the fourteen.
constexpr SettingsEntry kTextZoomEntry = {"TextZoom: ", "\n", "100"};

// The value of an entry in text: what stands between the first occurrence of the key and
// the first terminator after it, both found in any letter case.
bool FindEntryValue(const BString& text, const SettingsEntry& entry, BString* value) {
    const int32 keyAt = text.IFindFirst(entry.key);
    const int32 end = text.IFindFirst(entry.terminator, keyAt);
    if (keyAt < 0 || end < 0)
        return false;
    const int32 from = keyAt + static_cast<int32>(strlen(entry.key));
    text.CopyInto(*value, from, end - from);
    return true;
}

bool FindValue(const BString& text, int32 index, BString* value) {
    return FindEntryValue(text, kEntries[index], value);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

const char* SkipBlanks(const char* text) {
    while (IsBlank(*text))
        ++text;
    return text;
}

const char* SkipDigits(const char* text) {
    while (IsDigit(*text))
        ++text;
    return text;
}

// The end of the decimal number at the start of text (sign, digits, fraction, exponent), or
// text itself when none is there. Infinities, NaNs and hexadecimal numbers are not numbers
// in a settings file.
const char* DecimalNumberEnd(const char* text) {
    const char* p = text;
    if (*p == '+' || *p == '-')
        ++p;
    const char* digits = p;
    p = SkipDigits(p);
    bool hasDigits = p != digits;
    if (*p == '.') {
        const char* fraction = p + 1;
        p = SkipDigits(fraction);
        hasDigits = hasDigits || p != fraction;
    }
    if (!hasDigits)
        return text;
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (IsDigit(*exponent))
            p = SkipDigits(exponent);
    }
    return p;
}

// A frame coordinate: the longest decimal number after leading blanks, 0 when there is
// none, held within the range of a float. The C locale reads it, whatever the user's.
float ToCoordinate(const BString& text) {
    const char* start = SkipBlanks(text.String());
    const std::string number(start, DecimalNumberEnd(start));
    if (number.empty())
        return 0;
    locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (cLocale == static_cast<locale_t>(0))
        return 0;
    double value = strtod_l(number.c_str(), nullptr, cLocale);
    freelocale(cLocale);
    if (value > FLT_MAX)
        value = FLT_MAX;
    if (value < -FLT_MAX)
        value = -FLT_MAX;
    return static_cast<float>(value);
}

// A base-10 integer after leading blanks, 0 when there are no digits, held within int32.
int32 ToInteger(const BString& text) {
    const char* p = SkipBlanks(text.String());
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    // Beyond what either sign can hold, so that any overflow clamps.
    constexpr int64 kLimit = static_cast<int64>(INT32_MAX) + 2;
    int64 magnitude = 0;
    for (; IsDigit(*p); ++p)
        magnitude = std::min(magnitude * 10 + (*p - '0'), kLimit);
    const int64 value = negative ? -magnitude : magnitude;
    return static_cast<int32>(std::clamp<int64>(value, INT32_MIN, INT32_MAX));
}

bool IsTrue(const BString& text) {
    return text.ICompare("true") == 0;
}

const char* FlagText(bool on) {
    return on ? "true" : "false";
}

// A coordinate as the file holds it: fixed notation with two decimals, in any locale.
BString CoordinateText(float value) {
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer) - 1, static_cast<double>(value),
                      std::chars_format::fixed, 2);
    *result.ptr = '\0';
    return BString(buffer);
}

void AppendEntry(BString& text, int32 index, const char* value) {
    text << kEntries[index].key << value << kEntries[index].terminator;
}

} // namespace

Settings::Settings(const char* path) : fileName(path) {
    printf("Settings:\tEntering.\n");
    BString text;
    if (ReadFile("Settings:\t", &text)) {
        okay = 0;
        ParseSettings(text);
        ParseTextZoom(text);
    } else {
        // The application quits on a failed load; the defaults keep the store sensible
        // meanwhile. The frames stay unset, as nothing was parsed.
        okay = -1;
        BString defaults[SettingsKey::COUNT];
        for (int32 i = 0; i < SettingsKey::COUNT; ++i)
            defaults[i] = kEntries[i].defaultValue;
        ConvertSettings(defaults);
        rect = savedRect = BRect();
    }
    printf("Settings:\tExiting\n");
}

Settings::~Settings() {
    printf("~Settings:\tEntered\n");
    if (okay != 0) {
        printf("~Settings:\tExiting\n");
        return;
    }
    WriteFile();
}

// Opens, sizes and reads the settings file, with the diagnostic lines of the caller's tag.
bool Settings::ReadFile(const char* tag, BString* text) const {
    BFile file;
    if (file.SetTo(fileName.String(), B_READ_ONLY) != B_OK) {
        printf("%sError opening file %s\n", tag, fileName.String());
        return false;
    }
    off_t size = 0;
    if (file.GetSize(&size) != B_OK) {
        file.Unset();
        printf("%sCould not get filesize\n", tag);
        return false;
    }
    printf("%sFile is %i bytes.\n", tag, static_cast<int>(size));
    ReadWholeFile(file, size, text);
    printf("%sRead file\n", tag);
    file.Unset();
    printf("%sParsing settings\n", tag);
    return true;
}

void Settings::ParseSettings(BString text) {
    printf("ParseSettings:\tEntered\n");
    BString values[SettingsKey::COUNT];
    for (int32 i = 0; i < SettingsKey::COUNT; ++i) {
        const SettingsEntry& entry = kEntries[i];
        if (FindValue(text, i, &values[i])) {
            printf("ParseSettings:\t%s is \"%s\"\n", entry.key, values[i].String());
        } else {
            values[i] = entry.defaultValue;
            printf("ParseSettings:\tCouldn't find %s used default of %s instead\n", entry.key,
                   entry.defaultValue);
        }
    }
    printf("ParseSettings:\tCalling ConvertSettings\n");
    ConvertSettings(values);
    printf("ParseSettings:\tExiting\n");
}

void Settings::ConvertSettings(const BString values[SettingsKey::COUNT]) {
    using namespace SettingsKey;
    rect.left = ToCoordinate(values[LEFT]);
    rect.right = ToCoordinate(values[RIGHT]);
    rect.top = ToCoordinate(values[TOP]);
    rect.bottom = ToCoordinate(values[BOTTOM]);
    savedRect = rect;
    saveWindow = IsTrue(values[SAVE_WINDOW]);
    colour = IsTrue(values[COLOUR]);
    useProxy = IsTrue(values[USE_PROXY]);
    predictText = IsTrue(values[PREDICT_TEXT]);
    clearInput = IsTrue(values[CLEAR_INPUT]);
    checkUpdate = IsTrue(values[CHECK_UPDATE]);
    xmlVersion = values[XML_VERSION];
    SetProxyAddrText(values[PROXY_ADDR].String());
    proxyPort = ToInteger(values[PROXY_PORT]);
    database = ToInteger(values[DATABASE]);
}

void Settings::ParseTextZoom(const BString& text) {
    BString value;
    textZoom = kDefaultTextZoom;
    if (FindEntryValue(text, kTextZoomEntry, &value))
        SetTextZoom(ToInteger(value));
}

void Settings::SetTextZoom(int32 percent) {
    textZoom =
        percent >= kMinimumTextZoom && percent <= kMaximumTextZoom ? percent : kDefaultTextZoom;
}

void Settings::SetProxyAddr(const char* address) {
    SetProxyAddrText(address);
}

void Settings::SetProxyAddrText(const char* address) {
    std::lock_guard<std::mutex> lock(proxyAddrLock);
    proxyAddrTexts.emplace_front(address);
    proxyAddr.store(proxyAddrTexts.front().String(), std::memory_order_release);
}

const char* Settings::ForceReload(int32 keyIndex) {
    // One holder for every call: the caller keeps the pointer until its next call.
    static BString holder;
    if (keyIndex < 0 || keyIndex >= SettingsKey::COUNT)
        return nullptr;
    BString text;
    if (!ReadFile("Reload:\t\t", &text))
        return nullptr;
    const char* key = kEntries[keyIndex].key;
    if (!FindValue(text, keyIndex, &holder)) {
        printf("Reload:\t\tCouldn't find %s", key);
        return nullptr;
    }
    printf("Reload:\t\t%s is \"%s\"\n", key, holder.String());
    return holder.String();
}

// The file's fourteen lines, in the file's order, announcing each as it is added.
BString Settings::FileText() const {
    using namespace SettingsKey;
    BString text;
    const BRect& frame = saveWindow ? rect : savedRect;
    AppendEntry(text, LEFT, CoordinateText(frame.left).String());
    AppendEntry(text, RIGHT, CoordinateText(frame.right).String());
    AppendEntry(text, TOP, CoordinateText(frame.top).String());
    AppendEntry(text, BOTTOM, CoordinateText(frame.bottom).String());
    printf(saveWindow ? "~Settings:\tWriting new window settings.\n"
                      : "~Settings:\tWriting old window settings.\n");
    const struct {
        int32 key;
        BString value;
        const char* line;
    } entries[] = {
        {SAVE_WINDOW, FlagText(saveWindow), "~Settings:\tWriting window saving.\n"},
        {DATABASE, BString() << database, "~Settings:\tWriting last used DB.\n"},
        {COLOUR, FlagText(colour), "~Settings:\tWriting syntax colour settings.\n"},
        {CLEAR_INPUT, FlagText(clearInput), "~Settings:\tWriting clear input.\n"},
        {USE_PROXY, FlagText(GetProxy()), "~Settings:\tWriting use proxy.\n"},
        {PROXY_ADDR, GetProxyAddr(), "~Settings:\tWriting proxy address.\n"},
        {PROXY_PORT, BString() << GetProxyPort(), "~Settings:\tWriting proxy port.\n"},
        {CHECK_UPDATE, FlagText(checkUpdate), "~Settings:\tWriting check update.\n"},
        {PREDICT_TEXT, FlagText(predictText), "~Settings:\tWriting predict text.\n"},
        {XML_VERSION, xmlVersion, "~Settings:\tWriting XML Version.\n"},
    };
    for (const auto& entry : entries) {
        AppendEntry(text, entry.key, entry.value.String());
        printf("%s", entry.line);
    }
    if (textZoom != kDefaultTextZoom)
        text << kTextZoomEntry.key << textZoom << kTextZoomEntry.terminator;
    return text;
}

void Settings::WriteFile() const {
    ReplacementFile file;
    if (!file.Open(fileName.String())) {
        printf("~Settings:\tCould not write settings.\n");
        return;
    }
    if (!file.Commit(FileText())) {
        printf("~Settings:\tCould not write settings.\n");
        return;
    }
    printf("~Settings:\tExiting\n");
}
