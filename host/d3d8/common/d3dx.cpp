/*
 * Supplies the D3DX matrix helpers and a reference-counted matrix stack on top of them. Matrices
 * follow the row-vector convention: a point is multiplied from the left, translation sits in the
 * fourth row, and in a product the left matrix acts first. The builders write into the caller's
 * matrix and return the same pointer, so calls can be nested.
 */
#include <cmath>
#include <new>
#include <vector>

#include "host/d3d8/common/d3d8_core.h"

namespace host {
namespace {

class MatrixStack : public ID3DXMatrixStack {
public:
    MatrixStack() : m_Stack(1) { D3DXMatrixIdentity(&m_Stack.back()); }
    uint32_t AddRef() override { return ++m_RefCount; }
    uint32_t Release() override {
        const uint32_t count = --m_RefCount;
        if (count == 0) delete this;
        return count;
    }
    HRESULT Push() override {
        // Duplicates the top, so changes made after a Push can be undone by a Pop. Growing the
        // vector may move its storage, so a pointer from an earlier GetTop must be fetched again.
        m_Stack.push_back(m_Stack.back());
        return D3D_OK;
    }
    // The last matrix is never popped, so GetTop always has one to give.
    HRESULT Pop() override {
        if (m_Stack.size() < 2) return D3DERR_INVALIDCALL;
        m_Stack.pop_back();
        return D3D_OK;
    }
    HRESULT LoadIdentity() override {
        D3DXMatrixIdentity(&m_Stack.back());
        return D3D_OK;
    }
    // The pointer is writable: callers change the current matrix in place through it.
    D3DXMATRIX* GetTop() override { return &m_Stack.back(); }

private:
    ~MatrixStack() override = default;
    uint32_t m_RefCount = 1;
    std::vector<D3DXMATRIX> m_Stack;
};

}  // namespace

namespace d3d8_core {
ID3DXMatrixStack* NewMatrixStack() { return new (std::nothrow) MatrixStack; }
}  // namespace d3d8_core

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) pOut->m[r][c] = r == c ? 1.0f : 0.0f;
    return pOut;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y, float z) {
    D3DXMatrixIdentity(pOut);
    pOut->m[3][0] = x;
    pOut->m[3][1] = y;
    pOut->m[3][2] = z;
    return pOut;
}

// Safe when pOut is one of the inputs.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pA, const D3DXMATRIX* pB) {
    D3DXMATRIX result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += pA->m[r][k] * pB->m[k][c];
            result.m[r][c] = sum;
        }
    }
    *pOut = result;
    return pOut;
}

D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* pOut, float left, float right, float bottom, float top,
                                       float zNear, float zFar) {
    // Maps left..right and bottom..top to -1..1 and zNear..zFar to 0..1; no pair may be equal.
    // With left 0 and right 640, the scale is 2/640 and the offset -1, so x = 640 lands on 1. With
    // top 0 and bottom 480, y = 0 lands on 1 and y = 480 on -1, which puts the origin at the upper
    // left.
    D3DXMatrixIdentity(pOut);
    pOut->m[0][0] = 2.0f / (right - left);
    pOut->m[1][1] = 2.0f / (top - bottom);
    pOut->m[2][2] = 1.0f / (zFar - zNear);
    pOut->m[3][0] = (left + right) / (left - right);
    pOut->m[3][1] = (top + bottom) / (bottom - top);
    pOut->m[3][2] = zNear / (zNear - zFar);
    return pOut;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, float fovY, float aspect, float zNear, float zFar) {
    // The angle is in radians. A right angle gives a yScale of 1, and an aspect of 4/3 then gives
    // an x scale of 0.75.
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    // Starts from zeros rather than identity because m[3][3] must be 0.
    for (auto& row : pOut->m)
        for (float& value : row) value = 0.0f;
    pOut->m[0][0] = yScale / aspect;
    pOut->m[1][1] = yScale;
    pOut->m[2][2] = zFar / (zFar - zNear);
    // Copies view-space z into w, so the later divide shrinks distant points. After that divide,
    // zNear gives depth 0 and zFar gives 1.
    pOut->m[2][3] = 1.0f;
    pOut->m[3][2] = -zNear * zFar / (zFar - zNear);
    return pOut;
}

}  // namespace host
