/*
 * Points descriptor 1 at an already unlinked temporary file and later back, flushing stdio at each
 * switch so that buffered text lands on the side where it was printed.
 */
#include "StdoutCapture.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

StdoutCapture::StdoutCapture() {
    std::fflush(stdout);
    fSaved = dup(STDOUT_FILENO);
    char path[] = "/tmp/verbarium-stdout-XXXXXX";
    fFile = mkstemp(path);
    unlink(path);
    dup2(fFile, STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture() {
    std::fflush(stdout);
    dup2(fSaved, STDOUT_FILENO);
    close(fSaved);
    close(fFile);
}

std::string StdoutCapture::Text() const {
    std::fflush(stdout);
    std::string text;
    char buffer[65536];
    ssize_t count;
    // pread leaves the file offset alone, so printing can continue after a read.
    for (off_t at = 0; (count = pread(fFile, buffer, sizeof(buffer), at)) > 0; at += count)
        text.append(buffer, size_t(count));
    return text;
}
