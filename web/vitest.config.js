import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

const here = path.dirname(fileURLToPath(import.meta.url));

export default defineConfig({
  esbuild: { jsx: 'automatic' },
  resolve: {
    // In the plug-in the framework's library is served beside the bundle;
    // the tests load the same file from where it is kept.
    alias: [{ find: /^\.\/index2\.js$/, replacement: path.join(here, 'juce/index2.js') }],
  },
  test: {
    environment: 'happy-dom',
    include: ['src/**/*.test.{js,jsx}'],
    setupFiles: ['src/testing/setup.js'],
    // A limit against hangs, not a speed check: the whole-page tests take
    // seconds of work when the machine is busy.
    testTimeout: 30000,
  },
});
