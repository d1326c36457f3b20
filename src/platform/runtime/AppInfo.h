#pragma once
#include <QString>

// The product's title: the main window's caption and the title of every
// message box that names none of its own.
inline const QString AppTitle = QStringLiteral("ZEVA Patient Accounts Receivable");
