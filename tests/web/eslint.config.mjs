// The page's scripts, its service worker, its build step and the browser tests, checked by ESLint
// (scripts/lint): its recommended rules and a few that keep mistakes out, zero findings.
import js from '@eslint/js';
import globals from 'globals';

const common = {
  rules: {
    'eqeqeq': 'error',
    'no-var': 'error',
    'prefer-const': 'error',
    'no-shadow': 'error',
    'no-unused-vars': ['error', { caughtErrors: 'none' }],
    'no-implicit-globals': 'error',
  },
};

export default [
  js.configs.recommended,
  common,
  {
    // The page: one classic script in the browser.
    files: ['web/page.js'],
    languageOptions: { sourceType: 'script', globals: globals.browser },
  },
  {
    // The service worker: a classic script; the build puts CACHE and FILES before it (declared there).
    files: ['web/sw.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.serviceworker } },
  },
  {
    // Run by node: the build step, the tests and the benchmark's drivers.
    files: ['**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
];
