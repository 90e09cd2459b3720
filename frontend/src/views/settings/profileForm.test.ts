import { describe, expect, it } from 'vitest';
import { AccountProfile } from '../../bridge/generated/records';
import { profileUpdate } from './profileForm';

const profile = (fields: Record<string, unknown>) =>
  AccountProfile.createFrom({
    id: 'usr_lena',
    email: 'lena@demo.halvenkor.de',
    customer_number: 'K-100231',
    account_status: 'active',
    ...fields,
  });

describe('profileUpdate', () => {
  it('sends the six editable texts trimmed and keeps inner blanks', () => {
    const update = profileUpdate(
      profile({
        username: '  lena.hoffmann ',
        display_name: ' Lena   Sturm ',
        company_name: 'Hoffmann GbR',
        phone: '\t+49 30 1234567\n',
        avatar_url: ' https://cdn.example/a.png ',
        locale: 'de-DE ',
      }),
    );
    expect({ ...update }).toEqual({
      username: 'lena.hoffmann',
      display_name: 'Lena   Sturm',
      company_name: 'Hoffmann GbR',
      phone: '+49 30 1234567',
      avatar_url: 'https://cdn.example/a.png',
      locale: 'de-DE',
    });
  });

  it('sends a field cleared to blanks, an empty one and an absent one as null', () => {
    const update = profileUpdate(
      profile({ username: 'lena', display_name: '   ', company_name: '', phone: null }),
    );
    expect({ ...update }).toEqual({
      username: 'lena',
      display_name: null,
      company_name: null,
      phone: null,
      avatar_url: null,
      locale: null,
    });
  });

  it('leaves out what the user cannot edit', () => {
    const update = profileUpdate(profile({ username: 'lena' }));
    expect(Object.keys(update)).not.toContain('email');
    expect(Object.keys(update)).not.toContain('customer_number');
  });
});
