#pragma once

#include "sdk/http/HttpRequest.h"

namespace pitfold {

/// The half of `RequestBuilder` that does not depend on the kind of response.
class RequestBuilderBase {
public:
    RequestBuilderBase(std::string method, std::string_view url);

protected:
    /// These throw `std::logic_error` once the request has been built.
    HttpRequestSettings& Edit();
    std::shared_ptr<const HttpRequestSettings> Finish();

private:
    std::optional<HttpRequestSettings> _settings;
};

template <class Response>
class RequestBuilder : public RequestBuilderBase {
public:
    using RequestBuilderBase::RequestBuilderBase;

    RequestBuilder& AddHeader(std::string name, std::string value) {
        Edit().Headers.Add(std::move(name), std::move(value));
        return *this;
    }
    /// By default the client is named after the host.
    RequestBuilder& UseHttpClient(std::string name) { return Set(Edit().HttpClientName, std::move(name)); }
    RequestBuilder& SetSingleRequestTimeout(TimeSpan timeout) { return Set(Edit().Timeout, timeout); }
    RequestBuilder& SetDnsResolutionTimeout(TimeSpan timeout) { return Set(Edit().DnsTimeout, timeout); }
    /// Further attempts, after one that got no answer or a 5xx.
    RequestBuilder& SetRetries(int amountOfRetries) { return Set(Edit().Retries, amountOfRetries); }
    RequestBuilder& SetMetricsOptions(HttpRequestMetricsOptions options) {
        return Set(Edit().MetricsOptions, std::move(options));
    }
    /// Text that is JSON already.
    RequestBuilder& SetJsonPayload(std::string json) { return Set(Edit().JsonContent, std::move(json)); }
    /// A `Json`, or anything that `ToJson` takes.
    template <class Payload>
        requires(!std::convertible_to<Payload, std::string_view>)
    RequestBuilder& SetJsonRequestBody(const Payload& payload, WriteSettings settings = {}) {
        return SetJsonPayload(ToJson(payload, settings).Dump());
    }

    HttpRequest<Response> Build() { return HttpRequest<Response>(Finish()); }

private:
    template <class Setting, class Value>
    RequestBuilder& Set(Setting& setting, Value value) {
        setting = std::move(value);
        return *this;
    }
};

/// `co_await HttpRequestBuilder::Post<Reply>(url).SetJsonRequestBody(question).SetRetries(2).Build().ExecuteAsync()`
/// An address that is not absolute throws `std::invalid_argument`.
class HttpRequestBuilder {
public:
    static RequestBuilder<HttpResponseMessage> GetRaw(std::string_view url) { return {"GET", url}; }
    static RequestBuilder<HttpResponseMessage> PostRaw(std::string_view url) { return {"POST", url}; }
    /// Without a `T`, only the status comes back.
    template <class T = void>
    static RequestBuilder<HttpResponse<T>> Post(std::string_view url) {
        return {"POST", url};
    }
};

} // namespace pitfold
