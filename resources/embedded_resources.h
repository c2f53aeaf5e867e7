#pragma once
// Registers each program's built-in files with the embedded-file registry, so
// they open as "incbin::NAME".

// The loader's font, tune, nine pictures and its window icon ("icon.png").
void RegisterCorvinelResources();

// The packer's window icon ("icon.png").
void RegisterCratewrightResources();
