#pragma once
#include <QString>
#include <QUrl>

// The web map of a customer's address: the map service's search path "/maps" with the
// query "f=q&source=s_q&hl=hu&geocode=&q=" followed by postcode, town, street, street kind
// and house number joined by "+". Each part is percent-encoded, so that a "&", "#" or "+"
// in an address cannot cut or change the query; an empty part still leaves its "+".
QUrl CustomerMapUrl(const QString& irsz, const QString& cimvaros, const QString& cim, const QString& kozterulet,
                    const QString& hazszam);

inline constexpr const char* kMapHost = "maps.google.hu";
