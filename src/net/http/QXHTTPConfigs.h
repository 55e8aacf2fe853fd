// Request configurations of the typed layer: one object per request, made for a path and a
// method and filled by chaining ("with…" stores one value and returns the same object).
//
//   auto configs = std::make_shared<QXHTTPConfigs::Datas>("/etf/depth", QXHTTP::Method::get);
//   configs->withParameters(params).withInsertionWork(work).withMetrics(true);
//
// Base: every request; Datas: with a parameter map; Download: to a file (also a Datas);
// Upload: bytes, a file or a multipart form. The provider (QXHTTPProvider) reads them; the
// caller and the provider share the object.
#pragma once

#include "net/http/QXHTTP.h"
#include "net/http/QXInsertionResult.h"
#include "net/http/QXMultipartFormData.h"
#include "net/http/QXURLResponse.h"

#include <functional>
#include <memory>
#include <optional>

namespace QXHTTPConfigs {
class Base;
}

// An alternative channel a request is offered to first. perform() calls the completion once,
// on a thread of its own choosing.
class QXHTTPInsertionWork {
public:
    virtual ~QXHTTPInsertionWork() = default;
    virtual void perform(const std::shared_ptr<QXHTTPConfigs::Base> &configs,
                         std::function<void(QXInsertionResult)> completion) = 0;
};

namespace QXHTTP {

// Writes a parameter map into a request.
class ParameterEncoding {
public:
    virtual ~ParameterEncoding() = default;
    // Nothing, or why the parameters could not be written.
    virtual std::optional<qx::Error> encode(QXURLRequest &request,
                                            const std::optional<qx::ValueMap> &parameters) const = 0;
};

// GET, HEAD and DELETE: the query string; other methods: a form body (content type
// "application/x-www-form-urlencoded; charset=utf-8" unless one is set). Keys in ascending
// order, names and values percent-escaped, a list as one "key[]" item per element, a map as
// "key[sub]" items, Booleans as 1 and 0.
class URLEncoding final : public ParameterEncoding {
public:
    std::optional<qx::Error> encode(QXURLRequest &request,
                                    const std::optional<qx::ValueMap> &parameters) const override;
    // The "k=v&…" text of the parameters as this encoding writes it.
    static QByteArray query(const qx::ValueMap &parameters);
};

// The map as a compact JSON body; "Content-Type: application/json" unless one is set.
class JSONEncoding final : public ParameterEncoding {
public:
    std::optional<qx::Error> encode(QXURLRequest &request,
                                    const std::optional<qx::ValueMap> &parameters) const override;
};

// Writes an encodable value (the parameters already written as JSON bytes) into a request.
class ParameterEncoder {
public:
    virtual ~ParameterEncoder() = default;
    virtual std::optional<qx::Error> encode(QXURLRequest &request,
                                            const std::optional<QByteArray> &value) const = 0;
};

// The bytes as the body, "Content-Type: application/json" unless one is set; nothing for none.
class JSONParameterEncoder final : public ParameterEncoder {
public:
    std::optional<qx::Error> encode(QXURLRequest &request,
                                    const std::optional<QByteArray> &value) const override;
};

// How a configuration's parameters are written: an encoder or an encoding.
class ParamEncodeType {
public:
    static ParamEncodeType encoder(std::shared_ptr<const ParameterEncoder> encoder);
    static ParamEncodeType encoding(std::shared_ptr<const ParameterEncoding> encoding);
    static ParamEncodeType urlEncoding();  // encoding(URLEncoding)
    static ParamEncodeType jsonEncoding(); // encoding(JSONEncoding)

    bool isEncoder() const { return m_encoder != nullptr; }
    const std::shared_ptr<const ParameterEncoder> &encoderValue() const { return m_encoder; }
    const std::shared_ptr<const ParameterEncoding> &encodingValue() const { return m_encoding; }

private:
    ParamEncodeType() = default;
    std::shared_ptr<const ParameterEncoder> m_encoder;
    std::shared_ptr<const ParameterEncoding> m_encoding;
};

} // namespace QXHTTP

// Declares, in a subclass, the base's chaining operations returning the subclass.
#define QXHTTPCONFIGS_CHAIN(Type)                                                                            \
    Type &withResponseType(QXHTTP::ResponseType v) override {                                                \
        Base::withResponseType(v);                                                                           \
        return *this;                                                                                        \
    }                                                                                                        \
    Type &withHeaders(QXHTTP::Headers v) override {                                                          \
        Base::withHeaders(std::move(v));                                                                     \
        return *this;                                                                                        \
    }                                                                                                        \
    Type &withQueries(qx::ValueMap v) override {                                                             \
        Base::withQueries(std::move(v));                                                                     \
        return *this;                                                                                        \
    }                                                                                                        \
    Type &withInsertionWork(std::shared_ptr<QXHTTPInsertionWork> v) override {                               \
        Base::withInsertionWork(std::move(v));                                                               \
        return *this;                                                                                        \
    }                                                                                                        \
    Type &withCompletion(CompletionTransform v) override {                                                   \
        Base::withCompletion(std::move(v));                                                                  \
        return *this;                                                                                        \
    }                                                                                                        \
    Type &withSuccessed(SuccessTransform v) override {                                                       \
        Base::withSuccessed(std::move(v));                                                                   \
        return *this;                                                                                        \
    }                                                                                                        \
    Type &withMetrics(bool v) override {                                                                     \
        Base::withMetrics(v);                                                                                \
        return *this;                                                                                        \
    }

namespace QXHTTPConfigs {

class Base : public std::enable_shared_from_this<Base> {
public:
    // Receives the outcome and returns the outcome delivered (json configurations only).
    using CompletionTransform = std::function<QXHTTP::Result(QXHTTP::Result)>;
    // Turns a successful answer into the value delivered (json configurations only).
    using SuccessTransform = std::function<QXHTTP::RespType(QXHTTP::RespType)>;

    Base(QString path, QXHTTP::Method method);
    virtual ~Base() = default;
    Base(const Base &) = delete;
    Base &operator=(const Base &) = delete;

    const QString &path() const { return m_path; }
    QXHTTP::Method method() const { return m_method; }

    QXHTTP::ResponseType responseType = QXHTTP::ResponseType::json;
    std::optional<QXHTTP::Headers> headers;             // absent: the service's headers
    std::optional<qx::ValueMap> queries;                // added to the request address
    std::shared_ptr<QXHTTPInsertionWork> insertionWork; // asked before HTTP
    CompletionTransform completion;
    SuccessTransform successed;
    bool isMetricsEnabled = false;

    virtual Base &withResponseType(QXHTTP::ResponseType v);
    virtual Base &withHeaders(QXHTTP::Headers v);
    virtual Base &withQueries(qx::ValueMap v);
    virtual Base &withInsertionWork(std::shared_ptr<QXHTTPInsertionWork> v);
    virtual Base &withCompletion(CompletionTransform v);
    virtual Base &withSuccessed(SuccessTransform v);
    virtual Base &withMetrics(bool v);

private:
    const QString m_path;
    const QXHTTP::Method m_method;
};

class Datas : public Base {
public:
    // Parameters go to the query for GET (URL encoding), to a JSON body otherwise.
    Datas(QString path, QXHTTP::Method method);

    std::optional<qx::ValueMap> parameters; // an insertion work without its own sends these
    QXHTTP::ParamEncodeType paramEncodeType;

    QXHTTPCONFIGS_CHAIN(Datas)
    virtual Datas &withParameters(qx::ValueMap v);
    virtual Datas &withParamEncodeType(QXHTTP::ParamEncodeType v);

    // The parameters as compact JSON; nothing when absent or not writable as JSON.
    std::optional<QByteArray> parametersData() const;
};

class Download : public Datas {
public:
    // Where a finished download goes: the file, and whether to create the folders on the way
    // and to remove a file already there.
    struct DestinationOptions {
        QUrl fileURL;
        bool createIntermediateDirectories = false;
        bool removePreviousFile = false;
    };
    using Destination =
        std::function<DestinationOptions(const QUrl &temporaryURL, const QXURLResponsePtr &response)>;

    Download(QString path, QXHTTP::Method method);
    static std::shared_ptr<Download> make(QString path, QXHTTP::Method method, Destination destination);

    std::optional<QByteArray> resumeData;
    Destination destination; // absent: the temporary file is kept

    QXHTTPCONFIGS_CHAIN(Download)
    Download &withParameters(qx::ValueMap v) override {
        Datas::withParameters(std::move(v));
        return *this;
    }
    Download &withParamEncodeType(QXHTTP::ParamEncodeType v) override {
        Datas::withParamEncodeType(std::move(v));
        return *this;
    }
    virtual Download &withResumeData(std::optional<QByteArray> v);
    virtual Download &withDestination(Destination v);
};

class Upload : public Base {
public:
    using MultipartFormFiller = std::function<void(QXMultipartFormData &form)>;

    Upload(QString path, QXHTTP::Method method);
    static std::shared_ptr<Upload> make(QString path, QXHTTP::Method method, QUrl fileURL);
    static std::shared_ptr<Upload> make(QString path, QXHTTP::Method method, QByteArray data);
    static std::shared_ptr<Upload> make(QString path, QXHTTP::Method method, MultipartFormFiller form);

    // The first present source is sent: bytes, then the file, then the form.
    std::optional<QByteArray> data;
    std::optional<QUrl> fileURL;
    MultipartFormFiller multipartFormData;

    QXHTTPCONFIGS_CHAIN(Upload)
    virtual Upload &withData(QByteArray v);
    virtual Upload &withFileURL(QUrl v);
    virtual Upload &withMultipartFormData(MultipartFormFiller v);
};

} // namespace QXHTTPConfigs

// The error of request builders given arguments that cannot make a valid request (they
// return it; nothing is sent).
struct QXHTTPError {
    enum class Code { invalidParams };

    Code code = Code::invalidParams;
    QString message;

    // "invalidParams" → invalidParams; none for any other text.
    static std::optional<Code> codeFromRawValue(const QString &raw);
    static QString codeRawValue(Code code);
    // "请求参数非法，请检查参数的有效性"
    static QString codeText(Code code);
    // The code's text, ": ", then the message.
    QString description() const;
    // As an error object (domain "QXHTTPError", code 0, the description as message).
    qx::Error toError() const;
};
