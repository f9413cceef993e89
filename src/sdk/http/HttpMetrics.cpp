/*
 * Creates the gauges that the options ask for and records one request's times and sizes in them. A
 * gauge that is switched off stays null, and its record method then does nothing, so callers need
 * not look at the options.
 */
#include "sdk/http/HttpMetrics.h"

#include "platform/http/Uri.h"

namespace pitfold {

HttpMetrics::HttpMetrics(const Uri& uri, const std::string& method, const HttpRequestMetricsOptions& options) {
    if (!options.SendMetrics) return;
    // These labels are fixed for the request; the outcome or status is known only later and is
    // added with each record.
    MetricLabels labels{MakeLabel("hostname", uri.Host), MakeLabel("method", method)};
    labels.insert(labels.end(), options.CustomLabels.begin(), options.CustomLabels.end());
    if (options.IncludePathLabel) labels.push_back(MakeLabel("path", uri.Path));

    const std::shared_ptr<IMetricRecorderFactory> factory = IMetricRecorderFactory::Default();
    if (options.SendResponseTimeMetric) _responseTime = factory->CreateGauge("sdk.http.response_time", "s", labels);
    if (options.SendResponseSizeMetric) _responseSize = factory->CreateGauge("sdk.http.response_size", "b", labels);
    if (options.SendRequestSizeMetric) _requestSize = factory->CreateGauge("sdk.http.request_size", "b", labels);
}

void HttpMetrics::RecordResponseTime(double seconds, std::shared_ptr<IMetricLabel> outcome) const {
    if (_responseTime) _responseTime->Record(seconds, {std::move(outcome)});
}

void HttpMetrics::RecordRequestSize(size_t bytes) const {
    // Takes no status label, as the size is recorded before the request is sent.
    if (_requestSize) _requestSize->Record(double(bytes));
}

void HttpMetrics::RecordResponseSize(int64_t bytes, int statusCode) const {
    if (_responseSize) _responseSize->Record(double(bytes), {MakeLabel("status_code", statusCode)});
}

} // namespace pitfold
