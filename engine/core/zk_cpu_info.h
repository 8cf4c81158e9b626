#pragma once
#include <string>
#include "engine/core/zk_object.h"

// The processor, identified once at construction: vendor, brand, family, model,
// stepping, eight instruction-set features and the measured clock. Writes the
// "CPU info" table to the log.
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

private:
    void MeasureFrequency();
    void LogTable();

    int m_Stepping = 0, m_Family = 0, m_Model = 0;
    float m_Frequency = 0.0f;
    int m_bCMOV = 0, m_bFCMOV = 0, m_bMMX = 0, m_bSSE = 0, m_bSSE2 = 0;
    int m_bRDTSC = 0, m_b3DNow = 0, m_b3DNowExt = 0;
    std::string m_Vendor;
    std::string m_Brand;
};
