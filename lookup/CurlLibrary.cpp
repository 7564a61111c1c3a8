// libcurl, loaded when the first web lookup needs it rather than with the program.
//
// libcurl brings TLS, Kerberos, LDAP, SSH and HTTP/2 libraries with it: loaded at start they
// cost the start a third more time and the idle window a quarter more memory, for a source
// type that many libraries never use. The program therefore does not link libcurl: the curl
// functions WebFetch calls are defined here and forward to the library, opened with dlopen
// on the first call. Should it be missing, curl_global_init fails, and a web lookup with it.
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

#include "LibrarySymbols.h"
#include "NoCancel.h"

namespace {

struct Curl {
    void* library = nullptr;
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_url) url;
    decltype(&curl_url_set) url_set;
    decltype(&curl_url_get) url_get;
    decltype(&curl_url_cleanup) url_cleanup;
    decltype(&curl_free) free;
};

using BPrivate::Resolve;

bool Load(Curl& curl) {
    // A lookup thread killed inside the loader (dlopen, dlclose) would leave its lock taken.
    const BPrivate::NoCancel off;
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    const bool complete = Resolve(library, "curl_global_init", &curl.global_init) &&
                          Resolve(library, "curl_easy_init", &curl.easy_init) &&
                          Resolve(library, "curl_easy_cleanup", &curl.easy_cleanup) &&
                          Resolve(library, "curl_easy_setopt", &curl.easy_setopt) &&
                          Resolve(library, "curl_easy_getinfo", &curl.easy_getinfo) &&
                          Resolve(library, "curl_easy_strerror", &curl.easy_strerror) &&
                          Resolve(library, "curl_multi_init", &curl.multi_init) &&
                          Resolve(library, "curl_multi_cleanup", &curl.multi_cleanup) &&
                          Resolve(library, "curl_multi_add_handle", &curl.multi_add_handle) &&
                          Resolve(library, "curl_multi_remove_handle", &curl.multi_remove_handle) &&
                          Resolve(library, "curl_multi_perform", &curl.multi_perform) &&
                          Resolve(library, "curl_multi_poll", &curl.multi_poll) &&
                          Resolve(library, "curl_multi_info_read", &curl.multi_info_read) &&
                          Resolve(library, "curl_slist_append", &curl.slist_append) &&
                          Resolve(library, "curl_slist_free_all", &curl.slist_free_all) &&
                          Resolve(library, "curl_url", &curl.url) &&
                          Resolve(library, "curl_url_set", &curl.url_set) &&
                          Resolve(library, "curl_url_get", &curl.url_get) &&
                          Resolve(library, "curl_url_cleanup", &curl.url_cleanup) &&
                          Resolve(library, "curl_free", &curl.free);
    if (!complete) {
        dlclose(library);
        return false;
    }
    curl.library = library;
    return true;
}

// The library, or null when it cannot be loaded.
const Curl* Library() {
    static Curl curl;
    static std::once_flag loaded;
    std::call_once(loaded, [] { Load(curl); });
    return curl.library != nullptr ? &curl : nullptr;
}

// Every handle comes from the library, so the functions below that take one find it loaded.
const Curl& Loaded() {
    return *Library();
}

} // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
    const Curl* curl = Library();
    return curl != nullptr ? curl->global_init(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() {
    const Curl* curl = Library();
    return curl != nullptr ? curl->easy_init() : nullptr;
}

void curl_easy_cleanup(CURL* handle) {
    Loaded().easy_cleanup(handle);
}

// The one argument after the option has the type that the option's number range gives it.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    va_list arguments;
    va_start(arguments, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = Loaded().easy_setopt(handle, option, va_arg(arguments, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = Loaded().easy_setopt(handle, option, va_arg(arguments, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = Loaded().easy_setopt(handle, option, va_arg(arguments, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = Loaded().easy_setopt(handle, option, va_arg(arguments, curl_off_t));
    else
        result = Loaded().easy_setopt(handle, option, va_arg(arguments, void*));
    va_end(arguments);
    return result;
}

// Every piece of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    va_list arguments;
    va_start(arguments, info);
    const CURLcode result = Loaded().easy_getinfo(handle, info, va_arg(arguments, void*));
    va_end(arguments);
    return result;
}

const char* curl_easy_strerror(CURLcode code) {
    const Curl* curl = Library();
    return curl != nullptr ? curl->easy_strerror(code) : "libcurl could not be loaded";
}

CURLM* curl_multi_init() {
    const Curl* curl = Library();
    return curl != nullptr ? curl->multi_init() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    return Loaded().multi_cleanup(multi);
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
    return Loaded().multi_add_handle(multi, handle);
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
    return Loaded().multi_remove_handle(multi, handle);
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    return Loaded().multi_perform(multi, running);
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned int count, int timeout,
                          int* events) {
    return Loaded().multi_poll(multi, extra, count, timeout, events);
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) {
    return Loaded().multi_info_read(multi, queued);
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text) {
    const Curl* curl = Library();
    return curl != nullptr ? curl->slist_append(list, text) : nullptr;
}

void curl_slist_free_all(struct curl_slist* list) {
    if (list != nullptr)
        Loaded().slist_free_all(list);
}

CURLU* curl_url() {
    const Curl* curl = Library();
    return curl != nullptr ? curl->url() : nullptr;
}

CURLUcode curl_url_set(CURLU* url, CURLUPart part, const char* content, unsigned int flags) {
    return Loaded().url_set(url, part, content, flags);
}

CURLUcode curl_url_get(CURLU* url, CURLUPart part, char** content, unsigned int flags) {
    return Loaded().url_get(url, part, content, flags);
}

void curl_url_cleanup(CURLU* url) {
    Loaded().url_cleanup(url);
}

void curl_free(void* pointer) {
    if (pointer != nullptr)
        Loaded().free(pointer);
}

// Compares without the library: it is asked before any transfer, of addresses of any source.
int curl_strnequal(const char* first, const char* second, size_t length) {
    for (size_t i = 0; i < length; i++) {
        const char a =
            static_cast<char>(first[i] >= 'A' && first[i] <= 'Z' ? first[i] + 32 : first[i]);
        const char b =
            static_cast<char>(second[i] >= 'A' && second[i] <= 'Z' ? second[i] + 32 : second[i]);
        if (a != b)
            return 0;
        if (a == '\0')
            return 1;
    }
    return 1;
}

} // extern "C"
