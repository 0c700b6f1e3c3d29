/*
 * Owns a block of secret bytes and wipes it when the block goes. Blocks up to
 * SecureMemory::maxBlockSize come from SecureMemory; larger ones are zero-initialised heap memory
 * that is cleansed before delete. The capacity allocated, not the size in use, picks the release
 * path, so truncate can shrink the size without changing where the memory is returned.
 */
#include "otp/secret_bytes.h"

#include "crypto/secure_memory.h"

#include <openssl/crypto.h>

#include <utility>

SecretBytes::SecretBytes(std::size_t size)
    : m_size(size)
    , m_capacity(size)
{
    if (size == 0)
        return;
    m_data = size <= SecureMemory::maxBlockSize ? SecureMemory::allocate(size) : new unsigned char[size]();
}

SecretBytes::~SecretBytes()
{
    release();
}

SecretBytes::SecretBytes(SecretBytes &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_capacity(std::exchange(other.m_capacity, 0))
{
}

SecretBytes &SecretBytes::operator=(SecretBytes &&other) noexcept
{
    if (this != &other) {
        // The block already held is released first, so assigning over a filled SecretBytes wipes
        // the old bytes.
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

void SecretBytes::truncate(std::size_t size)
{
    if (size >= m_size)
        return;
    OPENSSL_cleanse(m_data + size, m_size - size);
    m_size = size;
}

void SecretBytes::release()
{
    if (m_data == nullptr)
        return;
    if (m_capacity <= SecureMemory::maxBlockSize) {
        SecureMemory::release(m_data, m_capacity);
    } else {
        OPENSSL_cleanse(m_data, m_capacity);
        delete[] m_data;
    }
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}
