#pragma once

#include <QAbstractItemModelTester>
#include <QStringList>

#include <memory>

namespace cardolin::testing {

// Qt's model tester over a model for as long as this lives; what it finds
// wrong is collected instead of merely printed, for the test to expect none.
class ModelCheck
{
public:
    explicit ModelCheck(QAbstractItemModel &model)
    {
        s_failures = &m_failures;
        s_previous = qInstallMessageHandler(Collect);
        m_tester =
            std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~ModelCheck()
    {
        m_tester.reset();
        qInstallMessageHandler(s_previous);
        s_failures = nullptr;
    }
    ModelCheck(const ModelCheck &) = delete;
    ModelCheck &operator=(const ModelCheck &) = delete;

    const QStringList &Failures() const { return m_failures; }

private:
    static void Collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        const bool fromTester = qstrcmp(context.category, "qt.modeltest") == 0 || message.contains(u"FAIL!");
        if (s_failures && fromTester && type != QtDebugMsg)
            s_failures->append(message);
        else if (s_previous)
            s_previous(type, context, message);
    }

    static inline QStringList *s_failures = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    QStringList m_failures;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

} // namespace cardolin::testing
