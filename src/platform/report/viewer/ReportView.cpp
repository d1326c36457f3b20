/*
 * Shows a report one page at a time with a navigation bar, a zoom list and a group tree. Buttons,
 * page box, tree and keys all lead to setCurrentPage, and zoom changes to setZoom; both store the
 * new state, hand it to the canvas and then call updateControls to bring the widgets in line. The
 * canvas drops its image on each such call and renders again at the next paint. The document is
 * shared and const, so view and canvas hold the same one without copying.
 */
#include "platform/report/viewer/ReportView.h"

#include "platform/report/Render.h"
#include "platform/report/viewer/ReportPrinter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace report {

// Paints the current page; the image is made only when the page or the zoom
// changes, so a report of any length costs one page at a time.
class PageCanvas : public QWidget {
public:
    explicit PageCanvas(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pageCanvas"));
        // Qt no longer erases the background with this set, so paintEvent must fill the whole
        // rectangle itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Takes the new state and sizes the widget but renders nothing; the null image marks the page
    // as due for rendering. It hides QWidget::show() for callers that hold a PageCanvas.
    void show(const std::shared_ptr<const Document> &doc, int page, double zoom)
    {
        m_doc = doc;
        m_page = page;
        m_zoom = zoom;
        m_image = QImage();
        if (m_doc && m_doc->pageCount() > 0) {
            const QSizeF mm = m_doc->paperSizeMm();
            const double dpi = baseDpi() * m_zoom;
            // Millimetres to pixels plus a border on both sides: Letter paper, 215.9 mm wide, at
            // 96 dpi and zoom 1.0 gives 816 + 16 = 832 pixels.
            resize(int(std::lround(mm.width() / 25.4 * dpi)) + 2 * Border, int(std::lround(mm.height() / 25.4 * dpi)) + 2 * Border);
        } else {
            resize(10, 10);
        }
        update();
    }

    // Renders on first use and then returns the kept image until show() clears it. The image stays
    // null without a document or when the page is past the end.
    const QImage &pageImage()
    {
        if (m_image.isNull() && m_doc && m_page < m_doc->pageCount())
            m_image = renderPageImage(*m_doc, m_page, baseDpi() * m_zoom);
        return m_image;
    }

    // Gives -1 between show() and the next paint, which lets setCurrentPage tell a page already
    // drawn from one only asked for.
    int renderedPage() const { return m_image.isNull() ? -1 : m_page; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const QImage &img = pageImage();
        if (!img.isNull())
            p.drawImage(QPoint(Border, Border), img);
    }

private:
    static constexpr int Border = 8;
    double baseDpi() const { return logicalDpiX() > 0 ? logicalDpiX() : 96.0; }

    std::shared_ptr<const Document> m_doc;
    int m_page = 0;
    double m_zoom = 1.0;
    QImage m_image;
};

namespace {
// The group tree's width as the viewer opens.
constexpr int TreeWidth = 200;
// Must stay in ascending order: zoomIn takes the first larger entry and zoomOut searches from the
// end for the first smaller one.
const double zoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
}

ReportView::ReportView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportView"));
    auto makeButton = [this](const char *name, const QString &text, const QString &tip) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        return b;
    };
    m_first = makeButton("cmdFirstPage", QStringLiteral("|<"), tr("First page"));
    m_prev = makeButton("cmdPreviousPage", QStringLiteral("<"), tr("Previous page"));
    m_next = makeButton("cmdNextPage", QStringLiteral(">"), tr("Next page"));
    m_last = makeButton("cmdLastPage", QStringLiteral(">|"), tr("Last page"));
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("txtPage"));
    m_pageBox->setMinimum(1);
    m_pageBox->setMaximum(1);
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("lblPageCount"));
    m_pageCount->setContentsMargins(4, 0, 4, 0); // "of 3" clear of the page box
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cboZoom"));
    for (double z : zoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(int(std::lround(z * 100))), z);
    // Index 3 is 1.0, the value m_zoom starts with; a new step placed before it would shift this
    // index.
    m_zoomBox->setCurrentIndex(3);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(m_first);
    bar->addWidget(m_prev);
    bar->addWidget(m_pageBox);
    bar->addWidget(m_pageCount);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(16);
    bar->addWidget(m_zoomBox);
    bar->addStretch(1);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("treeGroups"));
    m_tree->setHeaderHidden(true);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageView"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_canvas = new PageCanvas(m_scroll);
    // The scroll area is not told to resize its widget, so the canvas keeps the size that show()
    // gives it and scroll bars appear when it is larger than the view.
    m_scroll->setWidget(m_canvas);
    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->addWidget(m_tree);
    m_split->addWidget(m_scroll);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({TreeWidth, 800});

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addLayout(bar);
    lay->addWidget(m_split, 1);

    connect(m_first, &QToolButton::clicked, this, &ReportView::firstPage);
    connect(m_prev, &QToolButton::clicked, this, &ReportView::previousPage);
    connect(m_next, &QToolButton::clicked, this, &ReportView::nextPage);
    connect(m_last, &QToolButton::clicked, this, &ReportView::lastPage);
    // The box counts from 1 and the view from 0.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { setCurrentPage(v - 1); });
    // activated fires only for a choice by the user, not when code changes the index.
    connect(m_zoomBox, &QComboBox::activated, this, &ReportView::onZoomChosen);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) { onTreeItem(it); });
    // One action may fire both clicked and activated; the second call finds the page unchanged and
    // emits no further currentPageChanged.
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *it) { onTreeItem(it); });
    setFocusPolicy(Qt::StrongFocus);
    // Needs every control above to exist, so it stays last.
    updateControls();
}

ReportView::~ReportView() = default;

// Starts at the first page but keeps the zoom. The signal goes out even if the page number was 0
// before, since the content behind it is new. A null document empties the tree and shrinks the
// canvas.
void ReportView::setDocument(std::shared_ptr<const Document> doc)
{
    m_doc = std::move(doc);
    m_page = 0;
    rebuildTree();
    m_canvas->show(m_doc, m_page, m_zoom);
    updateControls();
    emit currentPageChanged(m_page);
}

QSize ReportView::pageWidthHint() const
{
    const QSize page = m_canvas->size();
    const int frame = 2 * m_scroll->frameWidth();
    // Item 0 of the layout is the button bar, so it must remain the first one added.
    const int bar = layout() && layout()->count() > 0 ? layout()->itemAt(0)->sizeHint().height() : 0;
    // Room for a vertical scroll bar is included, so that its appearance does not force a
    // horizontal one. The canvas size already holds the border and the zoom.
    int width = page.width() + frame + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (m_showTree)
        width += TreeWidth + m_split->handleWidth();
    return {width, bar + page.height() + frame};
}

void ReportView::setShowGroupTree(bool show)
{
    m_showTree = show;
    m_tree->setVisible(show);
    m_tree->setEnabled(show);
}

int ReportView::pageCount() const { return m_doc ? m_doc->pageCount() : 0; }

void ReportView::setCurrentPage(int page)
{
    if (!m_doc || pageCount() == 0)
        return;
    // Out-of-range requests end at the nearest page, so previousPage on page 0 may simply pass -1.
    page = std::clamp(page, 0, pageCount() - 1);
    // The same page is shown again when its image has not been rendered yet, but the signal below
    // then stays silent.
    if (page == m_page && m_canvas->renderedPage() == page)
        return;
    const bool changed = page != m_page;
    m_page = page;
    m_canvas->show(m_doc, m_page, m_zoom);
    updateControls();
    if (changed)
        emit currentPageChanged(m_page);
}

void ReportView::firstPage() { setCurrentPage(0); }
void ReportView::previousPage() { setCurrentPage(m_page - 1); }
void ReportView::nextPage() { setCurrentPage(m_page + 1); }
void ReportView::lastPage() { setCurrentPage(pageCount() - 1); }

void ReportView::setZoom(double zoom)
{
    // Wider than the list's 25% to 400%, so callers can set a zoom that is not among the steps.
    zoom = std::clamp(zoom, 0.1, 8.0);
    if (std::abs(zoom - m_zoom) < 1e-9)
        return;
    m_zoom = zoom;
    m_canvas->show(m_doc, m_page, m_zoom);
    updateControls();
    emit zoomChanged(m_zoom);
}

void ReportView::zoomIn()
{
    // From 1.1 this goes to 1.25, and zoomOut goes to 1.0. The small tolerance keeps a zoom equal
    // to a step from choosing that step again; beyond the last step nothing happens.
    for (double z : zoomSteps)
        if (z > m_zoom + 1e-9)
            return setZoom(z);
}

void ReportView::zoomOut()
{
    for (int i = int(std::size(zoomSteps)) - 1; i >= 0; --i)
        if (zoomSteps[i] < m_zoom - 1e-9)
            return setZoom(zoomSteps[i]);
}

bool ReportView::printReport()
{
    return m_doc && printDirect(*m_doc);
}

void ReportView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        nextPage();
        return;
    case Qt::Key_PageUp:
        previousPage();
        return;
    case Qt::Key_Home:
        // Home and End without Ctrl are left to QWidget's own handling.
        if (event->modifiers() & Qt::ControlModifier)
            return firstPage();
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier)
            return lastPage();
        break;
    case Qt::Key_Plus:
        return zoomIn();
    case Qt::Key_Minus:
        return zoomOut();
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void ReportView::rebuildTree()
{
    m_tree->clear();
    if (!m_doc)
        return;
    std::vector<QTreeWidgetItem *> made;
    made.reserve(m_doc->groups.size());
    for (const GroupEntry &g : m_doc->groups) {
        // g.parent is an index into the groups, and made runs parallel to them, so a parent has to
        // come before its children. A group with a negative index, or one not yet reached, becomes
        // a top-level item.
        QTreeWidgetItem *it = g.parent >= 0 && size_t(g.parent) < made.size() ? new QTreeWidgetItem(made[size_t(g.parent)])
                                                                              : new QTreeWidgetItem(m_tree);
        it->setText(0, g.label);
        it->setData(0, Qt::UserRole, g.page);
        made.push_back(it);
    }
}

void ReportView::onTreeItem(QTreeWidgetItem *item)
{
    if (item && m_showTree)
        setCurrentPage(item->data(0, Qt::UserRole).toInt());
}

void ReportView::onZoomChosen(int index)
{
    setZoom(m_zoomBox->itemData(index).toDouble());
}

void ReportView::updateControls()
{
    const int n = pageCount();
    m_first->setEnabled(n > 0 && m_page > 0);
    m_prev->setEnabled(n > 0 && m_page > 0);
    m_next->setEnabled(n > 0 && m_page < n - 1);
    m_last->setEnabled(n > 0 && m_page < n - 1);
    {
        // Lowering the maximum can change the box's value and emit valueChanged. Going from page 8
        // of 10 to a report of 3 pages would clamp the box to 3 and send the view to page index 2
        // instead of 0.
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setMaximum(std::max(1, n));
        m_pageBox->setValue(m_page + 1);
        m_pageBox->setEnabled(n > 1);
    }
    m_pageCount->setText(tr("of %1").arg(n));
    const QSignalBlocker block(m_zoomBox);
    // Finds a zoom only if it equals a step; for 1.1 the index is -1 and the placeholder shows
    // "110%".
    const int idx = m_zoomBox->findData(m_zoom);
    if (idx >= 0) {
        m_zoomBox->setCurrentIndex(idx);
    } else {
        m_zoomBox->setEditable(false);
        m_zoomBox->setCurrentIndex(-1);
        m_zoomBox->setPlaceholderText(QStringLiteral("%1%").arg(int(std::lround(m_zoom * 100))));
    }
}

} // namespace report
