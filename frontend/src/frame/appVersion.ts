/** The release this front end ships with; the native side reports the same value. */
export const uiVersion = '0.9.4-beta.2';
