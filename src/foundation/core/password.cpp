/*
 * Hashes typed passwords into Argon2id strings with libsodium and checks typed text against a
 * stored value. A stored value without the "$argon2id$" prefix is compared as plain text and
 * flagged for replacement. Libsodium is set up once per process, before either sodium call.
 */
#include "foundation/core/password.h"

#include <sodium.h>

#include <stdexcept>

namespace {
void EnsureSodium()
{
    // The static is set on the first call only, so sodium_init runs once; a failure stays
    // remembered and every later call throws.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
}  // namespace

bool IsPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

QString HashPassword(const QString& password)
{
    EnsureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits: a login must not keep the operator waiting.
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // crypto_pwhash_str writes a NUL-terminated ASCII string, so Latin-1 decoding keeps it byte
    // for byte.
    return QString::fromLatin1(out);
}

bool CheckPassword(const QString& stored, const QString& typed, bool* upgrade)
{
    if (upgrade)
        *upgrade = false;
    if (!IsPasswordHash(stored)) {
        const bool ok = stored == typed;
        if (ok && upgrade)
            *upgrade = true;
        return ok;
    }
    EnsureSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}
