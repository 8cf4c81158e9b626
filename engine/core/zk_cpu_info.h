#pragma once
#include <cstdint>
#include <string>
#include "engine/core/zk_object.h"

// The processor, identified once at construction: vendor, brand, family, model,
// stepping and eight instruction-set features. The clock is measured with the
// time-stamp counter over the span from construction to FinishMeasurement,
// which the entry point calls once the window is shown, so that start-up
// never waits for it; that call writes the "CPU info" table to the log.
class ZKCPUInfo : public ZKObject {
public:
    ZKCPUInfo();
    ~ZKCPUInfo() override;
    void Release() override;

    virtual float GetFrequency() const { return m_Frequency; }
    virtual std::string GetVendor() const { return m_Vendor; }
    virtual std::string GetBrand() const { return m_Brand; }
    virtual int GetModel() const { return m_Model; }
    virtual int GetFamily() const { return m_Family; }
    virtual int GetStepping() const { return m_Stepping; }
    virtual int HasFeature(int code) const;

    void Detect();
    // Reads the counter again, turns the cycles since detection into the
    // clock and logs the table; nothing when detection ended early or the
    // measurement is already finished.
    void FinishMeasurement();

private:
    void LogTable();

    int m_Stepping = 0, m_Family = 0, m_Model = 0;
    float m_Frequency = 0.0f;
    int m_bCMOV = 0, m_bFCMOV = 0, m_bMMX = 0, m_bSSE = 0, m_bSSE2 = 0;
    int m_bRDTSC = 0, m_b3DNow = 0, m_b3DNowExt = 0;
    std::string m_Vendor;
    std::string m_Brand;
    bool m_bMeasuring = false;
    uint64_t m_StartTsc = 0;
    uint32_t m_StartMs = 0;
};
