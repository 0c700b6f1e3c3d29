#include "otp/otpauth_uri.h"

#include "otp/base32.h"

#include <QByteArray>
#include <QUrl>

namespace OtpauthUri {

namespace {

const QString prefix = QStringLiteral("otpauth://totp/");

QString percentDecoded(QStringView text)
{
    // Decoding goes through UTF-8, so an encoded character of several bytes comes back whole.
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QString percentEncoded(const QString &text)
{
    // QUrl::toPercentEncoding keeps only unreserved characters, so a colon inside a name is
    // written as %3A and is not mistaken for the label's separator.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

std::optional<OtpAlgorithm> algorithmNamed(const QString &name)
{
    const QString upper = name.toUpper();
    if (upper == u"SHA1")
        return OtpAlgorithm::Sha1;
    if (upper == u"SHA256")
        return OtpAlgorithm::Sha256;
    if (upper == u"SHA512")
        return OtpAlgorithm::Sha512;
    return std::nullopt;
}

QString algorithmName(OtpAlgorithm algorithm)
{
    switch (algorithm) {
    case OtpAlgorithm::Sha1:
        return QStringLiteral("SHA1");
    case OtpAlgorithm::Sha256:
        return QStringLiteral("SHA256");
    case OtpAlgorithm::Sha512:
        return QStringLiteral("SHA512");
    }
    return QStringLiteral("SHA1");
}

// A value that is empty or not a number fails, so "digits=" is rejected rather than left at the
// default.
std::optional<int> integerIn(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

bool looksLikeTotpUri(QStringView text)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

std::optional<OtpParameters> parse(QStringView text)
{
    text = text.trimmed();
    if (!looksLikeTotpUri(text))
        return std::nullopt;
    QStringView rest = text.mid(prefix.size());
    const qsizetype question = rest.indexOf(u'?');
    // The query is required because the secret lives there; the label before it may be empty.
    if (question < 0)
        return std::nullopt;
    const QString label = percentDecoded(rest.left(question));
    const QStringView query = rest.mid(question + 1);

    OtpParameters parameters;
    std::optional<QString> secret;
    std::optional<QString> issuer;
    std::optional<QString> algorithm;
    std::optional<QString> digits;
    std::optional<QString> period;
    for (QStringView pair : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        // Keys are compared in lower case, so "SECRET=" counts too; a pair without "=" has an
        // empty value.
        const QString key = (equals < 0 ? pair : pair.left(equals)).toString().toLower();
        const QString value = equals < 0 ? QString() : percentDecoded(pair.mid(equals + 1));
        // The first of repeated parameters counts.
        auto take = [&](std::optional<QString> &slot) {
            if (!slot)
                slot = value;
        };
        if (key == u"secret")
            take(secret);
        else if (key == u"issuer")
            take(issuer);
        else if (key == u"algorithm")
            take(algorithm);
        else if (key == u"digits")
            take(digits);
        else if (key == u"period")
            take(period);
    }

    // Unknown parameters were dropped above; only a missing or invalid secret, or an invalid known
    // parameter, rejects the whole URI.
    if (!secret)
        return std::nullopt;
    std::optional<QString> canonical = Base32::normalized(*secret);
    if (!canonical)
        return std::nullopt;
    parameters.secret = *canonical;
    if (algorithm) {
        const std::optional<OtpAlgorithm> named = algorithmNamed(*algorithm);
        if (!named)
            return std::nullopt;
        parameters.algorithm = *named;
    }
    if (digits) {
        const std::optional<int> value = integerIn(*digits, 6, 8);
        if (!value)
            return std::nullopt;
        parameters.digits = *value;
    }
    if (period) {
        const std::optional<int> value = integerIn(*period, 1, maxPeriod);
        if (!value)
            return std::nullopt;
        parameters.period = *value;
    }

    // The label is "ISSUER:ACCOUNT" or "ACCOUNT"; the colon may be encoded,
    // and an issuer may hold an encoded colon of its own.
    const QStringView rawLabel = rest.left(question);
    // An issuer parameter takes precedence over the label's prefix, even when the parameter is
    // empty.
    parameters.issuer = issuer.value_or(QString());
    // A label that is the issuer alone names no account.
    if (issuer && !issuer->isEmpty() && label.trimmed() == *issuer)
        return parameters;
    // With the issuer "Acme" and the decoded label "Acme:bob", the account is "bob". Matching on
    // the decoded label also handles an issuer that holds an encoded colon of its own.
    if (issuer && !issuer->isEmpty() && label.startsWith(*issuer + u':')) {
        parameters.accountName = label.mid(issuer->size() + 1).trimmed();
        return parameters;
    }
    // Otherwise a literal colon in the raw label is the separator; %3A is used only when there is
    // none. The raw label "Acme%3Abob" gives the issuer "Acme" and the account "bob".
    qsizetype colon = rawLabel.indexOf(u':');
    qsizetype colonLength = 1;
    if (colon < 0) {
        colon = rawLabel.indexOf(QStringLiteral("%3A"), 0, Qt::CaseInsensitive);
        colonLength = 3;
    }
    if (colon >= 0) {
        parameters.accountName = percentDecoded(rawLabel.mid(colon + colonLength)).trimmed();
        if (!issuer)
            parameters.issuer = percentDecoded(rawLabel.left(colon)).trimmed();
    } else {
        // With no separator, the whole decoded label is the account.
        parameters.accountName = label.trimmed();
    }
    return parameters;
}

QString build(const OtpParameters &parameters)
{
    QString uri = prefix;
    // With no issuer, the label is the account alone, so no colon is written for parse to split
    // on.
    if (!parameters.issuer.isEmpty()) {
        uri += percentEncoded(parameters.issuer);
        if (!parameters.accountName.isEmpty())
            uri += u':' + percentEncoded(parameters.accountName);
    } else {
        uri += percentEncoded(parameters.accountName);
    }
    // The secret is written unencoded; its canonical Base32 form has only A-Z and 2-7.
    uri += QStringLiteral("?secret=") + parameters.secret;
    if (!parameters.issuer.isEmpty())
        uri += QStringLiteral("&issuer=") + percentEncoded(parameters.issuer);
    if (parameters.algorithm != OtpAlgorithm::Sha1)
        uri += QStringLiteral("&algorithm=") + algorithmName(parameters.algorithm);
    if (parameters.digits != 6)
        uri += QStringLiteral("&digits=") + QString::number(parameters.digits);
    if (parameters.period != 30)
        uri += QStringLiteral("&period=") + QString::number(parameters.period);
    return uri;
}

} // namespace OtpauthUri
