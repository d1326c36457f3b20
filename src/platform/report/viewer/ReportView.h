#pragma once
// The report preview: one page at a time, painted on demand at the chosen
// zoom, page navigation, and a group tree that can be shown or hidden.
// Report windows host it; tests drive it through its controls' object names:
// cmdFirstPage, cmdPreviousPage, cmdNextPage, cmdLastPage, txtPage (spin box),
// lblPageCount, cboZoom, treeGroups, pageView (scroll area), pageCanvas.

#include "platform/report/Document.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class PageCanvas;

class ReportView : public QWidget {
    Q_OBJECT
public:
    explicit ReportView(QWidget *parent = nullptr);
    ~ReportView() override;

    void setDocument(std::shared_ptr<const Document> doc);
    std::shared_ptr<const Document> document() const { return m_doc; }

    // Shown and usable, or hidden and unusable.
    void setShowGroupTree(bool show);
    bool showGroupTree() const { return m_showTree; }
    // The size that shows the whole width of a page at the current zoom,
    // with the group tree when shown, and the whole page's height.
    QSize pageWidthHint() const;

    int pageCount() const;
    int currentPage() const { return m_page; } // 0-based
    double zoom() const { return m_zoom; }     // 1.0 = actual size

    // Prints the report on the default printer without a dialog; false when
    // there is no report or no printer.
    bool printReport();

public slots:
    void setCurrentPage(int page);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();

signals:
    void currentPageChanged(int page);
    void zoomChanged(double zoom);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void rebuildTree();
    void updateControls();
    void onZoomChosen(int index);
    void onTreeItem(QTreeWidgetItem *item);

    std::shared_ptr<const Document> m_doc;
    bool m_showTree = true;
    int m_page = 0;
    double m_zoom = 1.0;
    QToolButton *m_first, *m_prev, *m_next, *m_last;
    QSpinBox *m_pageBox;
    QLabel *m_pageCount;
    QComboBox *m_zoomBox;
    QTreeWidget *m_tree;
    QScrollArea *m_scroll;
    QSplitter *m_split;
    PageCanvas *m_canvas;
};

} // namespace report
