// The providers' addresses move only to this computer, and only by the test seam.
import { afterEach, expect, it } from 'vitest';
import { providerAddress, setProviderAddressesForTests } from './providerAddresses.js';

afterEach(() => setProviderAddressesForTests(null));

it('are the providers\' own until a test points one at a fake on loopback', () => {
  expect([providerAddress('anthropic'), providerAddress('openai')]).toEqual(['https://api.anthropic.com', 'https://api.openai.com']);
  setProviderAddressesForTests({ openai: 'http://127.0.0.1:4100' });
  expect([providerAddress('anthropic'), providerAddress('openai')]).toEqual(['https://api.anthropic.com', 'http://127.0.0.1:4100']);
  setProviderAddressesForTests(null);
  expect(providerAddress('openai')).toBe('https://api.openai.com');
});

it.each([
  'https://api.example.com', 'http://192.168.1.5:8080', 'http://127.0.0.1:4100/v1', 'http://127.0.0.1.example.com:80',
  'http://localhost:4100', 42,
])('refuse %j, changing nothing', (address) => {
  expect(() => setProviderAddressesForTests({ openai: 'http://127.0.0.1:4100', anthropic: address })).toThrow(/^A test address must be/);
  expect([providerAddress('anthropic'), providerAddress('openai')]).toEqual(['https://api.anthropic.com', 'https://api.openai.com']);
});
