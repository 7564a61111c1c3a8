// Settings: the user's preferences, read from the settings file when the store is created
// and written back whole when it is destroyed. In between, values change in memory only.
#pragma once

#include <atomic>
#include <forward_list>
#include <mutex>

#include "Rect.h"
#include "String.h"
#include "SupportDefs.h"

// The settings file's keys by index, as ForceReload takes them.
namespace SettingsKey {
enum : int32 {
    LEFT = 0,
    RIGHT,
    TOP,
    BOTTOM,
    SAVE_WINDOW,
    DATABASE,
    COLOUR,
    USE_PROXY,
    PROXY_ADDR,
    PROXY_PORT,
    CLEAR_INPUT,
    CHECK_UPDATE,
    PREDICT_TEXT,
    XML_VERSION,
    COUNT
};
} // namespace SettingsKey

class Settings {
public:
    // Loads the settings file at path (a platform path). GetOkay tells whether it was read.
    explicit Settings(const char* path);
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Re-reads the file and returns the raw value of one key, or null when the file or the
    // key is missing. The store's values stay as they are. The text lives in one holder
    // shared by all calls, valid until the next call.
    virtual const char* ForceReload(int32 keyIndex);
    virtual void SetRect(BRect frame) { rect = frame; }
    virtual BRect GetRect() const { return rect; }
    virtual void SetSaveWindow(bool on) { saveWindow = on; }
    virtual bool GetSaveWindow() const { return saveWindow; }
    virtual void SetColour(bool on) { colour = on; }
    virtual bool GetColour() const { return colour; }
    virtual void SetXMLVersion(const char* version) { xmlVersion.SetTo(version); }
    virtual const char* GetXMLVersion() const { return xmlVersion.String(); }
    virtual void SetDatabase(int32 index) { database = index; }
    virtual int32 GetDatabase() const { return database; }
    virtual bool GetProxy() const { return useProxy.load(std::memory_order_relaxed); }
    virtual void SetProxy(bool on) { useProxy.store(on, std::memory_order_relaxed); }
    virtual bool GetCheckUpdate() const { return checkUpdate; }
    virtual void SetCheckUpdate(bool on) { checkUpdate = on; }
    // Safe to call while another thread reads the address (see proxyAddr).
    virtual void SetProxyAddr(const char* address);
    virtual const char* GetProxyAddr() const { return proxyAddr.load(std::memory_order_acquire); }
    virtual void SetProxyPort(int32 port) { proxyPort.store(port, std::memory_order_relaxed); }
    virtual int32 GetProxyPort() const { return proxyPort.load(std::memory_order_relaxed); }
    virtual bool GetClearInput() const { return clearInput; }
    virtual void SetClearInput(bool on) { clearInput = on; }
    virtual bool GetPredictText() const { return predictText; }
    virtual void SetPredictText(bool on) { predictText = on; }
    // 0 when the file was read, -1 when it could not be opened or sized.
    virtual int32 GetOkay() const { return okay; }
    // Takes the fourteen values out of the file's text and converts them.
    virtual void ParseSettings(BString text);
    // Sets the store from fourteen texts, in key order.
    virtual void ConvertSettings(const BString values[SettingsKey::COUNT]);
    // Writes the file when the load had succeeded.
    virtual ~Settings();

    // A copy of the proxy address, for a caller that keeps it.
    BString ProxyAddrCopy() const { return BString(GetProxyAddr()); }

    // The result view's text zoom in percent. It lives on a line of its own after the
    // fourteen ("TextZoom: 150"), written only when the zoom is not 100 %, so that the file
    // of a user who never zooms keeps exactly its fourteen lines and an older file reads as
    // 100 %. A value outside the range reads as 100 % too.
    static constexpr int32 kDefaultTextZoom = 100;
    static constexpr int32 kMinimumTextZoom = 50;
    static constexpr int32 kMaximumTextZoom = 300;
    int32 GetTextZoom() const { return textZoom; }
    void SetTextZoom(int32 percent);

private:
    bool ReadFile(const char* tag, BString* text) const;
    void SetProxyAddrText(const char* address);
    BString FileText() const;
    void WriteFile() const;
    void ParseTextZoom(const BString& text);

    BRect rect;
    bool saveWindow = false;
    int32 database = 0;
    bool colour = false;
    int32 okay = -1;
    BString fileName;
    std::atomic<bool> useProxy = false;
    bool clearInput = false;
    bool checkUpdate = false;
    bool predictText = false;
    // The proxy window's thread replaces the address while a lookup thread may be reading
    // it through a plain pointer that it keeps across a name lookup. So every address ever
    // set stays alive until the store goes, and the current one is published through an
    // atomic pointer: a reader never waits and never sees a text being replaced. The
    // address changes only when the user confirms a new one, so the kept texts stay few.
    std::atomic<const char*> proxyAddr = "";
    std::forward_list<BString> proxyAddrTexts;
    std::mutex proxyAddrLock;
    std::atomic<int32> proxyPort = 0;
    BRect savedRect;
    BString xmlVersion;
    int32 textZoom = kDefaultTextZoom;
};
