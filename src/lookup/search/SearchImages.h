#pragma once
// The search lists' images (the old ImageList1), by key: "In" and "Out"
// (an in- or out-patient's mark), "ArrowDown", "ArrowUp" (a sorted
// column's heading) and "Blank".

#include <QIcon>
#include <QString>

QIcon searchImage(const QString &key);
