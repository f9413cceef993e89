/*
 * Holds the switches and the gauges with which a request reports its response time and its sizes.
 */
#pragma once

#include "sdk/metrics/IMetricRecorder.h"

namespace pitfold {

// A declaration is enough, since Uri appears here only by reference.
struct Uri;

struct HttpRequestMetricsOptions {
    // Overrides the three switches below: when false, no gauge is created whatever they say.
    bool SendMetrics = true;
    bool SendResponseTimeMetric = true;
    bool SendRequestSizeMetric = true;
    bool SendResponseSizeMetric = true;
    MetricLabels CustomLabels;
    bool IncludePathLabel = true;
};

/// The gauges of one request.
class HttpMetrics {
public:
    // Has no gauges and records nothing; request settings hold such a one until the builder
    // finishes them.
    HttpMetrics() = default;
    HttpMetrics(const Uri& uri, const std::string& method, const HttpRequestMetricsOptions& options);

    /// `outcome` is the status code or the exception.
    void RecordResponseTime(double seconds, std::shared_ptr<IMetricLabel> outcome) const;
    void RecordRequestSize(size_t bytes) const;
    void RecordResponseSize(int64_t bytes, int statusCode) const;

private:
    std::shared_ptr<IMetricRecorder> _responseTime;
    std::shared_ptr<IMetricRecorder> _responseSize;
    std::shared_ptr<IMetricRecorder> _requestSize;
};

} // namespace pitfold
