// On a cold start the program waits mostly for the disk, one small read after the other:
// fontconfig reads some seventy configuration files and its caches in turn, and the libraries'
// pages come in one fault at a time as their code first runs. Asked for all of them at once,
// the disk serves them together while the start goes on.
#pragma once

namespace BPrivate {

// Once per process: asks the kernel, from a short thread of its own, to read ahead fontconfig's
// configuration files and caches, then the pages of the files the process has mapped (its
// libraries). Returns at once; changes nothing that is read.
void StartReadAhead();

} // namespace BPrivate
