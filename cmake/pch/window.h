// Precompiled for the windows (argui) and their tests: the widgets nearly
// every window uses and the window framework of the platform layer. Only
// headers of the layers below the windows belong here, which change seldom;
// never a window's own header (each change would rebuild every window).
// Kept to what most windows include: each file maps the whole header, so
// what few windows use (painting, trees, tabs, menus) stays out.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "platform/db/Connection.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Twips.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/TextFunctions.h"
