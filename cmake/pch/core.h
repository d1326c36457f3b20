// Precompiled for the core library and its tests: Qt Core and Gui.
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
