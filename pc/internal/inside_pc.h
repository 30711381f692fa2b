// The machine's private headers (pc/internal/, pc/host/internal/) include this. Only
// the pc target defines TESSALY_INSIDE_PC, so a program, the library or a test that reaches
// for one of them fails to build: they talk to the machine through pc's public headers.
#pragma once

#ifndef TESSALY_INSIDE_PC
#error "this header is private to the stand-in PC (pc/); use pc's public headers instead"
#endif
