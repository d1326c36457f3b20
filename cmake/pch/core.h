// Precompiled for the platform and core libraries and their tests: Qt Core and Gui.
#pragma once
#include "server.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QTimer>
