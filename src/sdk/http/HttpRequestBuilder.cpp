/*
 * Gathers a request's settings and gives them up once, as a shared read-only object.
 */
#include "sdk/http/HttpRequestBuilder.h"

namespace pitfold {

RequestBuilderBase::RequestBuilderBase(std::string method, std::string_view url)
    : _settings(HttpRequestSettings{.Method = std::move(method), .Uri = Uri::Parse(url)}) {}

HttpRequestSettings& RequestBuilderBase::Edit() {
    if (!_settings) throw std::logic_error("The builder has already been built!");
    return *_settings;
}

std::shared_ptr<const HttpRequestSettings> RequestBuilderBase::Finish() {
    auto settings = std::make_shared<HttpRequestSettings>(std::move(Edit()));
    // Moving the settings out leaves the optional filled; only this reset makes a later Edit
    // throw.
    _settings.reset();
    // Made last, when the options and labels can no longer change.
    settings->Metrics = HttpMetrics(settings->Uri, settings->Method, settings->MetricsOptions);
    return settings;
}

} // namespace pitfold
