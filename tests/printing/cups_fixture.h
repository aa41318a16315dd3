/*
 * Runs a private CUPS scheduler for printing tests and captures what it prints. RawListener binds
 * an ephemeral loopback TCP port and, on its own thread, stores the bytes of each accepted
 * connection as one job. CupsDaemon writes cupsd configuration into a temporary folder, starts
 * cupsd listening only on a socket file there, and adds kQueue as a raw queue whose device is the
 * listener's port. CupsTest builds both once per suite and keeps a reason to skip if either cannot
 * start; each test counts the jobs already received so newJobs returns only its own.
 */
#pragma once
// A real CUPS scheduler for printing tests: a private cupsd in a temporary folder,
// listening on its own socket only, with one raw queue whose device is the socket backend
// pointed at a listener in the test. What the listener receives is what a receipt printer
// on that queue would get.
#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "printing_fixture.h"

// The queue lpadmin adds and the one whose jobs lastJobTitle and jobTitles read.
inline const QString kQueue = QStringLiteral("morzsa_raw");

// Accepts connections on 127.0.0.1 and keeps the bytes of each as one job.
class RawListener {
public:
    // Port 0 in the zeroed address lets the kernel choose a port, which getsockname reads back; on
    // any failure m_port stays 0 and no thread starts.
    RawListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_fd, 4) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    // run sees m_stop within one 100 ms poll, so the join is short; the socket is closed only
    // after the thread can no longer poll it.
    ~RawListener()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // 0 means the listener could not start; CupsTest then skips.
    int port() const { return m_port; }

    // Waits until `count` jobs have come in (at most `ms`), then gives them all.
    std::vector<QByteArray> waitJobs(size_t count, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        // Checks every 50 ms under the mutex and returns a copy of all jobs, not just new ones;
        // with `ms` 0 the loop is skipped and the current jobs come back at once.
        while (timer.elapsed() < ms) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_jobs.size() >= count)
                    return m_jobs;
            }
            QThread::msleep(50);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_jobs;
    }

private:
    // Serves one connection at a time: accept, read until the peer closes, store, then accept the
    // next.
    void run()
    {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            // The 100 ms timeout lets the loop notice m_stop even when nothing connects.
            if (::poll(&p, 1, 100) <= 0)
                continue;
            const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            QByteArray data;
            char buffer[4096];
            // A job ends when the backend closes its side; a stuck one after 30 s.
            QElapsedTimer timer;
            timer.start();
            // A connection still open after 30 s, or when the listener stops, is stored with what
            // it sent so far.
            while (!m_stop && timer.elapsed() < 30000) {
                pollfd c{client, POLLIN, 0};
                if (::poll(&c, 1, 100) <= 0)
                    continue;
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                // 0 means the backend closed its side and a negative value an error; either ends
                // the job.
                if (n <= 0)
                    break;
                data.append(buffer, n);
            }
            ::close(client);
            std::lock_guard<std::mutex> lock(m_mutex);
            // Stored even when empty, so every connection counts as one job.
            m_jobs.push_back(data);
        }
    }

    int m_fd = -1;
    int m_port = 0;
    // Written by the test thread and read by the listener thread.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    // Guards m_jobs, shared between run and waitJobs.
    std::mutex m_mutex;
    std::vector<QByteArray> m_jobs;
};

// A cupsd of our own: its own configuration, spool and socket in a temporary folder.
class CupsDaemon {
public:
    // Returns false with the reason in *why at the first step that fails; the client library is
    // pointed at the daemon only once the queue exists.
    bool start(int devicePort, QString* why)
    {
        const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/local/sbin"});
        m_lpadmin = QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/local/sbin"});
        if (cupsd.isEmpty() || m_lpadmin.isEmpty()) {
            *why = "cupsd or lpadmin is not installed (Debian packages cups-daemon, cups-client)";
            return false;
        }
        if (!m_dir.isValid()) {
            *why = "no temporary folder";
            return false;
        }
        const QString d = m_dir.path();
        for (const char* sub : {"spool", "tmp", "cache", "state", "log", "ppd"})
            QDir(d).mkpath(sub);
        m_socket = d + "/cups.sock";
        Write(d + "/cupsd.conf", QStringLiteral("LogLevel warn\nListen %1\nBrowsing No\nWebInterface No\n"
                                                "DefaultAuthType None\nMaxJobs 0\n"
                                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                                "  </Limit>\n</Policy>\n")
                                     .arg(m_socket));
        // Every writable path lies under the temporary folder, while backends and data come from
        // the installed /usr/lib/cups and /usr/share/cups.
        Write(d + "/cups-files.conf", QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                                                     "CacheDir %1/cache\nStateDir %1/state\n"
                                                     "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                                     "PageLog %1/log/page_log\nServerBin /usr/lib/cups\n"
                                                     "DataDir /usr/share/cups\n")
                                          .arg(d));
        m_process.setProgram(cupsd);
        // -f keeps cupsd in the foreground so m_process owns it and can stop it; -c and -s name
        // the two files just written.
        m_process.setArguments({"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
        if (!m_process.waitForStarted(5000)) {
            *why = "cupsd did not start: " + m_process.errorString();
            return false;
        }
        QElapsedTimer timer;
        timer.start();
        // Waits up to 15 s for the socket file, giving up early if cupsd exits.
        while (!QFile::exists(m_socket) && timer.elapsed() < 15000 && m_process.state() == QProcess::Running)
            QThread::msleep(100);
        if (!QFile::exists(m_socket)) {
            // Lets a failed cupsd finish so its output can be read; the reason adds the last 2000
            // characters of its error log.
            m_process.waitForFinished(100);
            *why = "cupsd did not open its socket: " + QString::fromLocal8Bit(m_process.readAll()) +
                   QString::fromLocal8Bit(PrintingTest::ReadBytes(d + "/log/error_log")).right(2000);
            return false;
        }
        QString out;
        // -E enables the queue and -m raw gives it no driver, so jobs reach the socket device
        // unchanged.
        if (!admin({"-p", kQueue, "-E", "-v", QStringLiteral("socket://127.0.0.1:%1").arg(devicePort), "-m", "raw"}, &out)) {
            *why = "lpadmin could not add the raw queue: " + out;
            return false;
        }
        // Points this process's CUPS calls and any child reading CUPS_SERVER at the private
        // daemon.
        cupsSetServer(m_socket.toUtf8().constData());
        qputenv("CUPS_SERVER", m_socket.toUtf8());
        return true;
    }

    ~CupsDaemon()
    {
        // Undoes the server setting before stopping cupsd, then asks it to quit and kills it after
        // 10 s.
        cupsSetServer(nullptr);
        qunsetenv("CUPS_SERVER");
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    // Runs lpadmin with CUPS_SERVER in its own environment only; true only if it exits normally
    // with code 0 within 20 s, and *output gets its merged output either way.
    bool admin(const QStringList& args, QString* output)
    {
        QProcess lpadmin;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CUPS_SERVER", m_socket);
        lpadmin.setProcessEnvironment(env);
        lpadmin.setProcessChannelMode(QProcess::MergedChannels);
        lpadmin.start(m_lpadmin, args);
        const bool ok =
            lpadmin.waitForFinished(20000) && lpadmin.exitStatus() == QProcess::NormalExit && lpadmin.exitCode() == 0;
        *output = QString::fromLocal8Bit(lpadmin.readAll());
        return ok;
    }

    // The title of the queue's newest job.
    QString lastJobTitle()
    {
        cups_job_t* jobs = nullptr;
        // CUPS_WHICHJOBS_ALL includes finished jobs; the newest is the one with the highest id,
        // and no jobs give an empty title.
        const int n = cupsGetJobs(&jobs, kQueue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
        int newest = -1;
        for (int i = 0; i < n; ++i)
            if (newest < 0 || jobs[i].id > jobs[newest].id)
                newest = i;
        const QString title = newest < 0 ? QString() : QString::fromUtf8(jobs[newest].title);
        cupsFreeJobs(n, jobs);
        return title;
    }

    // The titles of the queue's jobs, oldest first.
    QStringList jobTitles()
    {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs(&jobs, kQueue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
        std::vector<std::pair<int, QString>> byId;
        for (int i = 0; i < n; ++i)
            byId.emplace_back(jobs[i].id, QString::fromUtf8(jobs[i].title));
        cupsFreeJobs(n, jobs);
        // Pairs sort by id first, so titles come out oldest first.
        std::sort(byId.begin(), byId.end());
        QStringList titles;
        for (const auto& job : byId)
            titles << job.second;
        return titles;
    }

private:
    // A file that cannot be opened is left unwritten; cupsd then fails to start and start reports
    // it.
    static void Write(const QString& path, const QString& text)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }

    // Declared first, so the folder is removed after the cupsd process member is gone.
    QTemporaryDir m_dir{QDir::tempPath() + "/morzsa-cups-XXXXXX"};
    QString m_socket;
    QString m_lpadmin;
    QProcess m_process;
};

class CupsTest : public PrintingTest {
protected:
    // One listener and daemon serve the whole suite; an empty s_why means both are usable.
    static void SetUpTestSuite()
    {
        s_listener = new RawListener;
        s_daemon = new CupsDaemon;
        if (s_listener->port() == 0)
            s_why = "no loopback socket for the printer's end";
        else if (!s_daemon->start(s_listener->port(), &s_why))
            s_why.prepend("CUPS cannot run here: ");
        else
            s_why.clear();
    }
    static void TearDownTestSuite()
    {
        // The daemon goes first so cupsd stops before the port it prints to closes.
        delete s_daemon;
        delete s_listener;
        s_daemon = nullptr;
        s_listener = nullptr;
    }
    void SetUp() override
    {
        PrintingTest::SetUp();
        // Every test of the suite is skipped with the same reason when setup failed.
        if (!s_why.isEmpty())
            GTEST_SKIP() << s_why.toStdString();
        // waitJobs with 0 and 0 returns the current jobs without waiting.
        m_jobsBefore = s_listener->waitJobs(0, 0).size();
    }
    // The jobs that came in during this test.
    std::vector<QByteArray> newJobs(size_t count, int ms = 30000)
    {
        // With 2 jobs before and count 1 it waits for 3 in all and returns those from index 2;
        // qMin keeps the start inside the vector.
        std::vector<QByteArray> all = s_listener->waitJobs(m_jobsBefore + count, ms);
        return std::vector<QByteArray>(all.begin() + qMin(all.size(), m_jobsBefore), all.end());
    }

    static inline RawListener* s_listener = nullptr;
    static inline CupsDaemon* s_daemon = nullptr;
    static inline QString s_why;
    size_t m_jobsBefore = 0;
};
