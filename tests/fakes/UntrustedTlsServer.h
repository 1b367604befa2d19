#pragma once

#include "fakes/CoreApplication.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>

namespace cardolin::testing {

// A TLS server on 127.0.0.1 whose certificate, made by the openssl command
// for the test, nobody vouches for: clients must refuse it. Ready() is false
// when the certificate could not be made.
class UntrustedTlsServer : public QTcpServer
{
public:
    UntrustedTlsServer()
    {
        EnsureCoreApplication();
        const QString key = m_dir.filePath(QStringLiteral("key.pem"));
        const QString certificate = m_dir.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
                       QStringLiteral("-out"), certificate, QStringLiteral("-days"), QStringLiteral("1"),
                       QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return;
        QFile certificateFile(certificate), keyFile(key);
        certificateFile.open(QIODevice::ReadOnly);
        keyFile.open(QIODevice::ReadOnly);
        m_certificate = QSslCertificate(certificateFile.readAll());
        m_key = QSslKey(keyFile.readAll(), QSsl::Rsa);
        listen(QHostAddress::LocalHost, 0);
    }

    bool Ready() const { return !m_certificate.isNull() && isListening(); }
    int requestsRead = 0;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            ++requestsRead;
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 21\r\n\r\n[Quillet]\nVersion=9\n");
        });
        socket->startServerEncryption();
    }

private:
    QTemporaryDir m_dir;
    QSslCertificate m_certificate;
    QSslKey m_key;
};

} // namespace cardolin::testing
