#pragma once
// The program window a dialog or message box belongs to: its X window id, or
// 0 when there is none. The dialog opens centred over it and stays above it,
// and the owner takes no input while the dialog is open.
using DialogOwner = unsigned long;
