/*
 * Keeps one process-wide MorzsaServices, restores a saved copy when a ScopedServices ends, and
 * falls back to QDesktopServices when openUrl is empty.
 */
#include "foundation/core/services.h"

#include <QDesktopServices>
#include <QUrl>

MorzsaServices& Services()
{
    static MorzsaServices services;
    return services;
}

ScopedServices::ScopedServices() : m_saved(Services())
{
}

ScopedServices::~ScopedServices()
{
    Services() = std::move(m_saved);
}

bool OpenUrl(const QUrl& url)
{
    return Services().openUrl ? Services().openUrl(url) : QDesktopServices::openUrl(url);
}
