/*
 * Builds the web-map search link of a customer's address. The five address parts are
 * percent-encoded one by one in UTF-8, so "Fő utca" becomes "F%C5%91%20utca". The encoded parts
 * are then joined by "+".
 */
#include "customers/map_link.h"

#include <QStringList>

QUrl CustomerMapUrl(const QString& irsz, const QString& cimvaros, const QString& cim, const QString& kozterulet,
                    const QString& hazszam)
{
    QStringList parts;
    for (const QString& part : {irsz, cimvaros, cim, kozterulet, hazszam})
        parts << QString::fromLatin1(QUrl::toPercentEncoding(part));
    const QString query = QStringLiteral("f=q&source=s_q&hl=hu&geocode=&q=") + parts.join(QLatin1Char('+'));
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromLatin1(kMapHost));
    url.setPath(QStringLiteral("/maps"));
    // StrictMode: the text is already percent-encoded, so QUrl takes it without decoding or
    // encoding it again.
    url.setQuery(query, QUrl::StrictMode);
    return url;
}
