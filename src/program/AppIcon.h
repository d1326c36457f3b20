#pragma once
// The program's own icon, on every window it opens.

class QIcon;

// The icon, drawn once (sizes 16 to 64 pixels).
const QIcon &AppIcon();
// Makes AppIcon the icon of every window of the program.
void InstallAppIcon();
