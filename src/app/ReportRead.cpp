#include "app/ReportRead.h"

#include "app/ReportRunner.h"
#include "platform/db/Connection.h"
#include "platform/db/KeptAside.h"
#include "platform/forms/Form.h"
#include "platform/forms/TitleWidth.h"
#include "platform/forms/Ui.h"
#include "platform/report/DataSource.h"
#include "platform/report/Error.h"
#include "platform/runtime/AppInfo.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Between the window's thread and the read's: the read's connection while
// it is open, so a Stop reaches it, and whether Stop was pressed.
class StopLine {
public:
    void attach(db::Connection *conn)
    {
        const std::lock_guard lock(m_lock);
        m_conn = conn;
        if (m_conn && m_stop)
            m_conn->stop();
    }
    void detach() { attach(nullptr); }
    // Again while the read ends: a stop that came between two statements
    // reaches the next one.
    void stop()
    {
        const std::lock_guard lock(m_lock);
        m_stop = true;
        if (m_conn)
            m_conn->stop();
    }
    bool stopped()
    {
        const std::lock_guard lock(m_lock);
        return m_stop;
    }

private:
    std::mutex m_lock;
    db::Connection *m_conn = nullptr;
    bool m_stop = false;
};

// What the read hands back, by value.
struct Outcome {
    std::shared_ptr<const report::Document> doc;
    bool failed = false;
    QString why;
    QList<db::Connection::LogEntry> sent;
};

// The read's own thread with its own connection, opened there on the first
// read and kept for the next while the window's connection stays open (see
// ReadReport): only this thread ever uses it, and it closes it when it ends.
class ReadThread {
public:
    using Work = std::function<void(std::shared_ptr<db::Connection> &own)>;
    ReadThread() : m_thread([this] { serve(); }) {}
    ~ReadThread()
    {
        {
            const std::lock_guard lock(m_lock);
            m_end = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    ReadThread(const ReadThread &) = delete;
    ReadThread &operator=(const ReadThread &) = delete;

    // Runs WORK there; done() waits until it has returned.
    void run(Work work)
    {
        {
            const std::lock_guard lock(m_lock);
            m_work = std::move(work);
            m_idle = false;
        }
        m_wake.notify_all();
    }
    void done()
    {
        std::unique_lock lock(m_lock);
        m_wake.wait(lock, [this] { return m_idle; });
    }
    // A read under way on it (the window's thread alone asks and sets it).
    bool busy = false;

private:
    void serve()
    {
        std::shared_ptr<db::Connection> own;
        for (;;) {
            Work work;
            {
                std::unique_lock lock(m_lock);
                m_wake.wait(lock, [this] { return m_end || m_work; });
                if (!m_work)
                    break;
                work = std::move(m_work);
                m_work = nullptr;
            }
            work(own);
            work = nullptr;
            {
                const std::lock_guard lock(m_lock);
                m_idle = true;
            }
            m_wake.notify_all();
        }
        own.reset(); // closed on the thread that opened it
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    Work m_work;
    bool m_idle = true;
    bool m_end = false;
    std::thread m_thread; // last: starts once the rest is made
};

// Escape and the window's close button stop the read too.
class ProgressWindow : public QDialog {
public:
    ProgressWindow(QWidget *parent, std::function<void()> onStop) : QDialog(parent), m_onStop(std::move(onStop))
    {
        setObjectName(QLatin1String(ReadProgressName));
        setWindowTitle(AppTitle);
        setWindowModality(Qt::ApplicationModal);
        auto *column = new QVBoxLayout(this);
        m_label = new QLabel(QLatin1String(ReadingText), this);
        auto *bar = new QProgressBar(this);
        bar->setRange(0, 0);
        m_stop = new QPushButton(QStringLiteral("&Stop"), this);
        m_stop->setObjectName(QStringLiteral("cmdStop"));
        column->addWidget(m_label);
        column->addWidget(bar);
        column->addWidget(m_stop, 0, Qt::AlignRight);
        // Wide enough for the program's name in its title bar.
        m_label->setMinimumWidth(forms::titleWidth(this, AppTitle) - 2 * column->contentsMargins().left());
        column->setSizeConstraint(QLayout::SetFixedSize);
        connect(m_stop, &QPushButton::clicked, this, [this] { reject(); });
    }
    void reject() override
    {
        if (!m_stop->isEnabled())
            return;
        m_stop->setEnabled(false);
        m_label->setText(QLatin1String(StoppingText));
        m_onStop();
    }

private:
    std::function<void()> m_onStop;
    QLabel *m_label = nullptr;
    QPushButton *m_stop = nullptr;
};

} // namespace

ReadEnd ReadReport(ReportRunner &runner, db::Connection &conn)
{
    const std::shared_ptr<const report::Report> rpt = runner.report();
    if (!rpt)
        throw report::Error(QStringLiteral("No report is open."));
    if (ReportDataSource() || conn.inTransaction()) {
        const forms::Hourglass busy;
        runner.document();
        return ReadEnd::Read;
    }
    forms::Hourglass busy;
    const auto line = std::make_shared<StopLine>();
    const db::Connection::Another another = conn.another();
    std::optional<Outcome> outcome;
    QEventLoop waiting;
    QObject here; // receives the outcome on this thread
    // A fresh connection for every read started cold (its statements
    // prepared again, every page of the database mapped afresh, its memory
    // new) and cost about as much CPU again as the read itself on a large
    // hospital: the read's thread and connection stay for the next read.
    std::shared_ptr<void> *kept = db::keptAside(conn);
    std::shared_ptr<ReadThread> reader = kept ? std::static_pointer_cast<ReadThread>(*kept) : nullptr;
    if (!reader || reader->busy) {
        reader = std::make_shared<ReadThread>();
        if (kept && !*kept)
            *kept = reader;
    }
    reader->busy = true;
    reader->run([another, rpt, line, &here, &outcome, &waiting](std::shared_ptr<db::Connection> &own) {
        Outcome out;
        try {
            if (own) {
                own->setCommandTimeout(another.timeout);
                own->setCommandLogLimit(another.logLimit);
                own->setBeforeCommand(another.beforeCommand);
                own->clearCommandLog();
            } else {
                own = db::Connection::open(another);
            }
            line->attach(own.get());
            try {
                report::ConnectionDataSource source(*own);
                out.doc = ReportRunner::read(*rpt, source);
            } catch (const std::exception &e) {
                out.failed = true;
                out.why = QString::fromUtf8(e.what());
            }
            line->detach();
            out.sent = own->commandLog();
        } catch (const std::exception &e) {
            out.failed = true;
            out.why = QString::fromUtf8(e.what());
        }
        // A stopped connection only closes; after a failure the next read
        // starts on a new one.
        if (out.failed || line->stopped())
            own.reset();
        QMetaObject::invokeMethod(
            &here,
            [&outcome, &waiting, out] {
                outcome = out;
                waiting.exit();
            },
            Qt::QueuedConnection);
    });

    // The user's input waits until the progress window is up; then only
    // that window answers (it is modal), and after Stop none again.
    std::unique_ptr<ProgressWindow> shown;
    const bool windows = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    QTimer late;
    late.setSingleShot(true);
    QTimer again; // Stop pressed: once more now and then until the read ends
    QObject::connect(&again, &QTimer::timeout, &waiting, [line] { line->stop(); });
    QObject::connect(&late, &QTimer::timeout, &waiting, [&] {
        if (!windows || line->stopped())
            return;
        shown = std::make_unique<ProgressWindow>(forms::openerWindow(), [&] {
            line->stop();
            again.start(250);
            waiting.exit();
        });
        // The pointer over the window with Stop is the plain one.
        busy.release();
        shown->show();
        waiting.exit();
    });
    late.start(kReadProgressAfterMs);
    while (!outcome) {
        const bool answering = shown && shown->isVisible() && !line->stopped();
        waiting.exec(answering ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    reader->done();
    reader->busy = false;
    late.stop();
    again.stop();
    shown.reset();
    conn.appendLog(outcome->sent);
    // A read that ended anyway after Stop is not shown either.
    if (line->stopped())
        return ReadEnd::Stopped;
    if (outcome->failed)
        throw report::Error(outcome->why);
    runner.setDocument(std::move(outcome->doc));
    return ReadEnd::Read;
}

bool ReadOrTellStopped(ReportRunner &runner, db::Connection &conn)
{
    if (ReadReport(runner, conn) == ReadEnd::Read)
        return true;
    forms::MsgBox(QLatin1String(StoppedText), forms::Icon::Information);
    return false;
}
