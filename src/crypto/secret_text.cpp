/*
 * Overwrites a QString's UTF-16 storage in place with OPENSSL_cleanse, then empties the string.
 */
#include "crypto/secret_text.h"

#include <openssl/crypto.h>

void wipeText(QString &text)
{
    QString::DataPointer &stored = text.data_ptr();
    if (stored.isMutable() && stored.size > 0)
        OPENSSL_cleanse(const_cast<char16_t *>(stored.data()), size_t(stored.size) * sizeof(char16_t));
    text.clear();
}
