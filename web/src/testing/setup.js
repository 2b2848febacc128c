// Each test starts from an empty document and empty storage.
import { cleanup } from '@testing-library/react';
import { afterEach } from 'vitest';
import './happyDomFetch.js';

afterEach(() => {
  cleanup();
  window.localStorage.clear();
});
