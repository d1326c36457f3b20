#include "app/frmReportViewervbModal.h"

#include "app/ReportPrinting.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/report/Error.h"
#include "platform/report/Export.h"
#include "platform/report/viewer/ReportPrinter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>

using namespace forms;

frmReportViewervbModal::frmReportViewervbModal() = default;

void frmReportViewervbModal::build()
{
    ReportViewerBase::build();
    // A row of their own above the viewer (viewerTop), so they cover
    // neither its page buttons nor the first line of the group tree; the
    // panel of "More" lies in front of the viewer.
    add<QPushButton>(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), 900, 45, 960, 330);
    add<QPushButton>(QStringLiteral("cmdMore"), QStringLiteral("&More"), 1860, 45, 960, 330);
    add<QPushButton>(QStringLiteral("cmdClose"), QStringLiteral("&Close"), 2820, 45, 960, 330);
    auto *panel = add<QFrame>(QStringLiteral("pctMore"), 1860, 390, 3435, 2265);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    QStyle *st = QApplication::style();
    auto *p = add<QToolButton>(QStringLiteral("imgPrint"), 0, 90, 600, 600, panel);
    p->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    auto *l1 = add<QLabel>(QStringLiteral("Label1"), QStringLiteral("Print report without closing the report window"),
                690, 90, 2655, 600, panel);
    l1->setWordWrap(true);
    auto *x = add<QToolButton>(QStringLiteral("imgExcel"), 0, 765, 600, 600, panel);
    x->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    auto *l2 = add<QLabel>(QStringLiteral("Label2"), QStringLiteral("Export Report to Microsoft Excel Document"),
                690, 765, 2655, 600, panel);
    l2->setWordWrap(true);
    auto *r = add<QToolButton>(QStringLiteral("imgRTF"), 0, 1440, 600, 600, panel);
    r->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    auto *l3 = add<QLabel>(QStringLiteral("Label3"), QStringLiteral("Export Report to Rich Text Format"),
                690, 1440, 2655, 600, panel);
    l3->setWordWrap(true);
    panel->setVisible(false);

    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    onClick(cmdMore, [this] { cmdMore_Click(); });
    onClick(cmdClose, [this] { unload(); });
    onClick(imgPrint, [this] { imgPrint_Click(); });
    onClick(imgExcel, [this] { imgExcel_Click(); });
    onClick(imgRTF, [this] { imgRTF_Click(); });
    // The words beside an icon answer a click as the icon does.
    for (QLabel *l : {l1, l2, l3})
        l->setCursor(Qt::PointingHandCursor);
    onClick(l1, [this] { imgPrint_Click(); });
    onClick(l2, [this] { imgExcel_Click(); });
    onClick(l3, [this] { imgRTF_Click(); });
}

int frmReportViewervbModal::viewerTop() const
{
    auto *close = qobject_cast<QWidget *>(const_cast<frmReportViewervbModal *>(this)->control(QStringLiteral("cmdClose")));
    return close ? close->geometry().bottom() + 4 : 0;
}

void frmReportViewervbModal::cmdPrint_Click()
{
    if (!m_doc)
        return;
    try {
        // The system's print dialog: a printer, or a PDF file when none is installed.
        if (!PrintReportWithDialog(*m_doc))
            return; // cancelled: the report stays on screen
    } catch (const report::Error &e) {
        // Nothing was printed: keep the report on screen.
        MsgBox(e.message(), Icon::Critical);
        return;
    }
    unload();
}

void frmReportViewervbModal::cmdMore_Click()
{
    setVisible(pctMore, !Visible(pctMore));
}

void frmReportViewervbModal::imgPrint_Click()
{
    if (!m_doc)
        return;
    try {
        PrintReportWithDialog(*m_doc);
    } catch (const report::Error &e) {
        MsgBox(e.message(), Icon::Critical);
    }
}

void frmReportViewervbModal::imgExcel_Click()
{
    exportTo(QStringLiteral("Microsoft Excel (*.xlsx)|*.xlsx"), QStringLiteral(".xlsx"), 29);
}

void frmReportViewervbModal::imgRTF_Click()
{
    exportTo(QStringLiteral("Rich Text Format (*.rtf)|*.rtf"), QStringLiteral(".rtf"), 4);
}

void frmReportViewervbModal::exportTo(const QString &filter, const QString &suffix, int formatCode)
{
    if (!m_doc)
        return;
    // The report's own name is proposed, in the folder of the last file.
    QString file = saveFileName(filter, QString(), report::printName(*m_doc) + suffix);
    if (file.isEmpty())
        return; // cancelled: nothing is written
    if (QFileInfo(file).suffix().isEmpty())
        file += suffix;
    try {
        report::exportFile(*m_doc, file, formatCode);
    } catch (const report::Error &e) {
        // A failed export must not look like a written file.
        MsgBox(e.message(), Icon::Critical);
        return;
    }
    MsgBox(QStringLiteral("Report was successfully exported to ")
               + QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()),
           Icon::Information, QStringLiteral("Information"));
}
